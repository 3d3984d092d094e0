#include "shell/QVWebViewController.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/user/QVUserModel.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "shell/QVNavigationController.h"
#include "shell/QVWebViewControllerDelegate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/AppTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;
using Outcome = ui::HttpsPreCheck::Outcome;

// "充值成功" with its UTF-8 bytes percent-escaped, as the payment pages send it.
constexpr const char* kEscapedMessage = "%E5%85%85%E5%80%BC%E6%88%90%E5%8A%9F";
constexpr const char* kMessage = "充值成功";

TEST(WebOutcomeQueryTest, PiecesOfExactlyOneEqualsSignAreTakenAndTheLastKeyWins) {
    using Map = std::map<std::string, std::string>;
    const std::pair<const char*, Map> cases[] = {
        {"status=1&message=%E5%85%85", {{"status", "1"}, {"message", "%E5%85%85"}}},
        {"a=b=c&status=1", {{"status", "1"}}},        // three parts: skipped
        {"flag&status=-100", {{"status", "-100"}}},   // no "=": skipped
        {"status=0&status=1", {{"status", "1"}}},     // a later key replaces
        {"message=&=x", {{"message", ""}, {"", "x"}}}, // empty parts are parts
        {"", {}},
        {"&&", {}},
    };
    // Traced: "a=b=c" splits into three parts and is dropped, "flag" has no '=' and is dropped,
    // and "status=0&status=1" keeps "1". In "message=&=x", an empty value and an empty key are
    // both kept.
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(QVWebViewController::parseOutcomeQuery(query), expected) << query;
}

// Records delegate callbacks in the order they arrive, so a test can check both which ones came
// and their order.
class Recorder : public QVWebViewControllerDelegate {
public:
    void webViewControllerDidPopToRootViewController(QVWebViewController&) override { calls.push_back("pop"); }
    void webViewControllerdDidDismissViewController(QVWebViewController&) override { calls.push_back("dismiss"); }
    std::vector<std::string> calls;
};

class WebViewControllerTest : public screens::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::HttpsPreCheck::setShared(preCheck);
        // The lambda captures `this`; `TearDown` removes the observer by the `listener` pointer
        // before the fixture is destroyed.
        base::NotificationCenter::defaultCenter().addObserver(
            listener, std::string(Name::invest__list_reload), [this](const base::Notification&) { ++reloads; });
    }
    void TearDown() override {
        base::NotificationCenter::defaultCenter().removeObserver(listener.get());
        ui::HttpsPreCheck::setShared(nullptr);
        AppTest::TearDown();
    }

    static std::string platformPage(const std::string& path) { return QVUrlManager::getBaseUrl() + path; }

    void logIn() {
        // The password is the `desWithKey` result, or empty when it gives none. The helper waits
        // for the login and for the first `getMyAccount` request the login brings.
        userModel->onUserLogin("demo", NSStringExt::desWithKey("secret1", std::nullopt).value_or(""));
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        ASSERT_TRUE(awaitRequests("getMyAccount", 1));
        settle();
    }

    // Pushes a new screen, given its inputs, on the app's navigation stack.
    std::shared_ptr<QVWebViewController> open(const std::function<void(QVWebViewController&)>& inputs) {
        // The inputs run before the push, so the screen already has its address or text when it
        // appears.
        auto web = QVWebViewController::load();
        inputs(*web);
        rootNavigation()->pushViewController(web, true);
        settle();
        return web;
    }
    // A platform page shown after its pre-check, finished loading.
    std::shared_ptr<QVWebViewController> openPlatformPage(const std::string& path = "start-recharge?transAmt=1.000000") {
        auto web = open([&](QVWebViewController& w) { w.setUrl(platformPage(path)); });
        EXPECT_TRUE(preCheck->complete(Outcome::responded));
        settle();
        EXPECT_TRUE(ui::WebDriver::finishLoad(*web->webview()));
        return web;
    }
    // How a page sends its outcome: the page shown runs a script, or the
    // server answers the load under way with a redirect.
    enum class Sent { byThePage, byARedirect };
    // The page reports its outcome; a "p2p" address is never loaded.
    static void send(QVWebViewController& web, Sent how, const std::string& query) {
        const std::string outcome = "p2p://result?" + query;
        // Both drivers are expected to return false: the web view must decline to navigate to the
        // p2p address itself.
        if (how == Sent::byThePage) EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*web.webview(), outcome));
        else EXPECT_FALSE(ui::WebDriver::redirect(*web.webview(), outcome));
        settle();
    }
    static void report(QVWebViewController& web, const std::string& query) { send(web, Sent::byThePage, query); }
    std::vector<std::shared_ptr<ui::ViewController>> stack() const { return rootNavigation()->viewControllers(); }
    static std::optional<std::string> shown(const QVWebViewController& web) {
        const auto& request = web.webview()->request();
        // Null when the web view has made no request yet, e.g. while an https load is held by the
        // pre-check.
        return request ? std::optional<std::string>(request->url) : std::nullopt;
    }

    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();
    // Serves only as the identity under which the observer is added and later removed.
    std::shared_ptr<int> listener = std::make_shared<int>(0);
    int reloads = 0;
};

TEST_F(WebViewControllerTest, SuccessRefreshesAndGoesWhereTheCallerAsked) {
    logIn();
    enum class Delegate { none, both, released };
    struct Case {
        const char* name;
        std::int64_t popToMyInvest;
        int screensBelow; // between the tab shell and the web page
        Delegate delegate;
        std::size_t stackAfter;
        std::vector<std::string> calls;
    };
    // Traced: with popToMyInvest 0 the stack returns to the root (1). With 1 and two screens
    // below, it returns to 2, keeping the screen at index 1. With 1 and no screen below, it goes
    // to the root. With a delegate, the screen does not move (shell, one screen, web = 3) and
    // calls "pop" then "dismiss".
    const Case cases[] = {
        {"to the root", 0, 1, Delegate::none, 1, {}},
        {"to the second screen", 1, 2, Delegate::none, 2, {}},
        {"no second screen below: to the root", 1, 0, Delegate::none, 1, {}},
        {"the delegate decides, in order", 0, 1, Delegate::both, 3, {"pop", "dismiss"}},
        {"a released delegate is not called", 0, 1, Delegate::released, 1, {}},
    };
    // Each accepted success must send one more `getMyAccount`, so the expected count is raised by
    // one per case.
    std::size_t accountQueries = sim->requestCount("getMyAccount");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rootNavigation()->popToRootViewController(false);
        for (int i = 0; i < c.screensBelow; ++i)
            rootNavigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
        auto recorder = std::make_shared<Recorder>();
        auto web = openPlatformPage();
        web->setPopToMyInvest(c.popToMyInvest);
        if (c.delegate != Delegate::none) web->setDelegate(recorder);
        // Taken before the outcome so that the screen left at index 1 can be compared by identity.
        const auto second = stack().size() > 1 ? stack()[1] : nullptr;
        std::weak_ptr<Recorder> weakRecorder = recorder;
        // When nothing else keeps the recorder alive, `weakRecorder.lock` fails below and no calls
        // are checked; the stack must still go back to the root.
        if (c.delegate == Delegate::released) recorder.reset();
        const int reloadsBefore = reloads;

        report(*web, std::string("status=1&message=") + kEscapedMessage);
        // The escaped message is unescaped before it is shown as the toast.
        EXPECT_EQ(toastText(), kMessage);
        EXPECT_EQ(reloads, reloadsBefore + 1);
        EXPECT_TRUE(awaitRequests("getMyAccount", ++accountQueries)) << "the account is asked again";
        settle();
        ASSERT_EQ(stack().size(), c.stackAfter);
        if (c.stackAfter == 2) {
            EXPECT_EQ(stack()[1], second);
        }
        if (auto alive = weakRecorder.lock()) {
            EXPECT_EQ(alive->calls, c.calls);
        }
    }
}

// An outcome counts only from the platform's page that sent it: not from
// HTML text, another site's page, another site's server, nor from another
// site's page that has started a load of the platform's page.
TEST_F(WebViewControllerTest, OutcomesOfPagesThatAreNotThePlatformsAreRefused) {
    logIn();
    struct Case {
        const char* name;
        std::function<void(QVWebViewController&)> inputs;
        Sent sent;
    };
    const Case cases[] = {
        {"HTML text", [](QVWebViewController& w) { w.setHtmlContent("<p>公告</p>"); }, Sent::byThePage},
        {"another site", [](QVWebViewController& w) { w.setUrl("http://banner.example/ad.html"); }, Sent::byThePage},
        {"another site's server", [](QVWebViewController& w) { w.setUrl("http://banner.example/ad.html"); },
         Sent::byARedirect},
        {"another site's page, a load of the platform's page under way",
         [this](QVWebViewController& w) {
             w.setUrl("http://pay.example/provider.html");
             ASSERT_TRUE(ui::WebDriver::finishLoad(*w.webview()));
             EXPECT_FALSE(ui::WebDriver::tapLink(*w.webview(), platformPage("start-recharge?transAmt=1.000000")));
             ASSERT_TRUE(preCheck->complete(Outcome::responded)); // then loaded by the screen
             ASSERT_TRUE(w.webview()->isLoading());
         },
         Sent::byThePage},
    };
    // A refused "status=-100" must not start a session renewal, so the login request count must
    // not grow.
    const std::size_t logins = sim->requestCount("login");
    for (const Case& c : cases) {
        for (const std::string& query : {std::string("status=1&message=") + kEscapedMessage, std::string("status=-100")}) {
            SCOPED_TRACE(std::string(c.name) + ", " + query);
            auto web = open(c.inputs);
            LogCapture log;
            send(*web, c.sent, query);
            EXPECT_NE(log.text().find("Page outcome refused"), std::string::npos);
            EXPECT_NE(toastText(), std::optional<std::string>(kMessage));
            EXPECT_EQ(reloads, 0);
            EXPECT_EQ(stack().back(), web) << "the screen stays";
            rootNavigation()->popToRootViewController(false);
            settle();
        }
    }
    EXPECT_TRUE(noMoreRequests("login", logins)) << "no session renewal";
}

// The platform's page that sent an outcome is the one shown, whatever it
// has started loading; its server's redirect of the screen's load counts.
TEST_F(WebViewControllerTest, AnOutcomeCountsFromThePlatformsPageThatSentIt) {
    logIn();
    const std::string page = platformPage("start-recharge?transAmt=1.000000");
    struct Case {
        const char* name;
        std::function<void(QVWebViewController&)> toSend; // from the page opened, before its pre-check
        Sent sent;
    };
    // Each case has the platform page as the sender. The first commits the load so the page is
    // shown. The second lets the server redirect the screen's own load. The third finishes the
    // load, then starts another site's load from a link while the platform page is still shown.
    const Case cases[] = {
        {"the page as it shows",
         [](QVWebViewController& w) { ui::WebDriver::commitLoad(*w.webview()); }, Sent::byThePage},
        {"its server's redirect", [](QVWebViewController&) {}, Sent::byARedirect},
        {"the page, a load of another site's page under way",
         [](QVWebViewController& w) {
             ASSERT_TRUE(ui::WebDriver::finishLoad(*w.webview()));
             ASSERT_TRUE(ui::WebDriver::tapLink(*w.webview(), "http://pay.example/provider.html"));
         },
         Sent::byThePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto web = open([&](QVWebViewController& w) { w.setUrl(page); });
        ASSERT_TRUE(preCheck->complete(Outcome::responded));
        settle();
        c.toSend(*web);
        const int reloadsBefore = reloads;
        send(*web, c.sent, std::string("status=1&message=") + kEscapedMessage);
        EXPECT_EQ(toastText(), kMessage);
        EXPECT_EQ(reloads, reloadsBefore + 1);
        EXPECT_EQ(stack().size(), 1u) << "back to the root";
    }
}

TEST_F(WebViewControllerTest, EndedSessionRenewsThePageAddressAndReloadsIt) {
    logIn();
    auto web = openPlatformPage("start-recharge?sessionId=demo-session-0001&transAmt=1.000000");
    // The queued login reply carries the new session "S2". The -100 outcome must send a login
    // request with loginname "demo", after which "sessionId=demo-session-0001" in the address
    // becomes "sessionId=S2" and the other parameters stay.
    sim->queueReply("login", {{"statusCode", 0}, {"sessionId", "S2"}});
    report(*web, "status=-100&message=%E8%AF%B7%E9%87%8D%E8%AF%95");
    EXPECT_EQ(toastText(), "请重试");
    const std::string renewed = platformPage("start-recharge?sessionId=S2&transAmt=1.000000");
    ASSERT_TRUE(await([&] { return web->url() == renewed; }));
    settle();
    EXPECT_EQ(shown(*web), renewed) << "loaded at once: the pre-check has passed on this screen";
    // The renewed address goes straight to the web view: the pre-check list still holds only the
    // first request.
    EXPECT_EQ(preCheck->requested().size(), 1u);
    const auto login = sim->lastRequest("login");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->params.value("loginname", ""), "demo");
}

TEST_F(WebViewControllerTest, OnlyASuccessfulRenewalOfThisPageReloadsIt) {
    auto web = openPlatformPage();
    const std::string page = web->url();
    struct Case {
        const char* name;
        std::int32_t result;
        base::Dictionary userInfo;
    };
    // Traced: an `old_url` that differs by "&x=1" names another page, a -6 result without info is
    // a failure, and a -6 naming this page is still a failure. None of them may change the address
    // or start a load.
    const Case cases[] = {
        {"another page's", 0, {{std::string(Key::old_url), page + "&x=1"}, {std::string(Key::updated_url), "https://x/"}}},
        {"a failure", -6, {}},
        {"a failure naming this page", -6, {{std::string(Key::old_url), page}, {std::string(Key::updated_url), "https://x/"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVNotificationHelper::notify(Name::update_url_result, std::make_shared<RequestResult>(c.result), c.userInfo);
        settle();
        EXPECT_EQ(web->url(), page);
        EXPECT_EQ(shown(*web), page);
        EXPECT_FALSE(web->webview()->isLoading());
    }
}

TEST_F(WebViewControllerTest, OtherStatusesAreOnlyLogged) {
    auto web = openPlatformPage("start-recharge?sessionId=S1&transAmt=1.000000");
    struct Case {
        const char* query;
        const char* status;
        std::optional<std::string> toast;
    };
    // "status=7" has no message, so no toast appears and "7" is logged. "message=x" has no status,
    // so "x" is toasted and the status is logged as "(null)". The logged address has its sessionId
    // value replaced by "***".
    const Case cases[] = {{"status=7", "7", std::nullopt}, {"message=x", "(null)", "x"}};
    for (const auto& [query, status, toast] : cases) {
        SCOPED_TRACE(query);
        LogCapture log;
        report(*web, query);
        EXPECT_EQ(toastText(), toast) << "the message, only when there is one";
        const std::string text = log.text();
        EXPECT_NE(text.find(std::string("Reqeust ") + platformPage("start-recharge?sessionId=***&transAmt=1.000000") +
                            " error happened: " + status),
                  std::string::npos)
            << text;
        EXPECT_EQ(stack().back(), web);
    }
    EXPECT_EQ(reloads, 0);
}

TEST_F(WebViewControllerTest, HttpsIsLoadedOnlyAfterItsPreCheckAndThenDirectly) {
    const std::string page = platformPage("start-recharge?transAmt=1.000000");
    auto web = open([&](QVWebViewController& w) { w.setUrl(page); });
    // The https page is held until its pre-check answers `responded`; then the screen counts as
    // authenticated and the page is loaded. A later https link on the same screen passes without a
    // new pre-check.
    EXPECT_EQ(shown(*web), std::nullopt) << "the first https request is held back";
    EXPECT_EQ(preCheck->requested(), std::vector<std::string>{page});
    ASSERT_TRUE(preCheck->complete(Outcome::responded));
    EXPECT_TRUE(web->authenticated());
    EXPECT_EQ(shown(*web), page);
    EXPECT_TRUE(ui::WebDriver::finishLoad(*web->webview()));
    EXPECT_TRUE(ui::WebDriver::tapLink(*web->webview(), platformPage("static/agreement/sytk.html")));
    EXPECT_EQ(preCheck->requested().size(), 1u) << "further https requests pass";
}

TEST_F(WebViewControllerTest, PreCheckLoadsTheRequestItHeldBack) {
    // A link inside HTML text: the screen has no address of its own.
    const std::string link = platformPage("static/agreement/ystk.html");
    auto web = open([](QVWebViewController& w) { w.setHtmlContent("<a href=\"#\">隐私条款</a>"); });
    // A link from HTML text is held too (`tapLink` returns false). After the pre-check it is
    // loaded, while the screen's own address stays empty.
    EXPECT_FALSE(ui::WebDriver::tapLink(*web->webview(), link));
    ASSERT_TRUE(preCheck->complete(Outcome::responded));
    EXPECT_EQ(shown(*web), link);
    EXPECT_EQ(web->url(), "");
}

TEST_F(WebViewControllerTest, AFailedPreCheckLoadsNothingAndTheNextHttpsRequestIsCheckedAgain) {
    const std::string page = platformPage("start-recharge?transAmt=1.000000");
    // Both `untrusted` and `failed` leave the screen unauthenticated and show the localized reason
    // as HTML on "about:blank". The next https link is checked again, giving one running
    // pre-check; completing it lets the next case start with none running.
    const std::pair<Outcome, const char*> cases[] = {{Outcome::untrusted, "str_webview_untrusted"},
                                                     {Outcome::failed, "str_webview_unreachable"}};
    for (const auto& [outcome, reason] : cases) {
        SCOPED_TRACE(reason);
        auto web = open([&](QVWebViewController& w) { w.setUrl(page); });
        ASSERT_TRUE(preCheck->complete(outcome));
        EXPECT_FALSE(web->authenticated());
        // Not the page, and not a blank one: the reason is shown in its place.
        EXPECT_EQ(shown(*web), "about:blank");
        EXPECT_EQ(web->webview()->htmlContent(), base::localized(reason));
        EXPECT_FALSE(ui::WebDriver::tapLink(*web->webview(), page));
        EXPECT_EQ(preCheck->runningCount(), 1u);
        ASSERT_TRUE(preCheck->complete(outcome));
    }
}

TEST_F(WebViewControllerTest, ALoadingSignShowsWhileThePageIsCheckedAndLoads) {
    const std::string page = platformPage("start-recharge?transAmt=1.000000");
    const auto signShown = [](QVWebViewController& web) {
        // Counts as shown only when the sign exists, is shown and sits directly in the screen's
        // view.
        const auto sign = web.loadingSign();
        return sign && sign->isShown() && sign->superview() == web.view().get();
    };
    struct Case {
        const char* name;
        std::function<void(QVWebViewController&)> end; // from the pre-check on
        bool textShown;
    };
    const Case cases[] = {
        {"page loaded", [&](QVWebViewController& w) {
             ASSERT_TRUE(preCheck->complete(Outcome::responded));
             EXPECT_TRUE(signShown(w)) << "the page is loading";
             EXPECT_TRUE(ui::WebDriver::finishLoad(*w.webview()));
         }, false},
        {"page failed", [&](QVWebViewController& w) {
             ASSERT_TRUE(preCheck->complete(Outcome::responded));
             EXPECT_TRUE(ui::WebDriver::failLoad(*w.webview(), {ui::WebError::timedOut, "timed out"}));
         }, false},
        {"no answer", [&](QVWebViewController&) { ASSERT_TRUE(preCheck->complete(Outcome::failed)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto web = open([&](QVWebViewController& w) { w.setUrl(page); });
        EXPECT_TRUE(signShown(*web)) << "the pre-check runs";
        // The pre-check gives up as the client's own requests do.
        ASSERT_FALSE(preCheck->requests().empty());
        // The pre-check's timeout is the HTTP proxy's default interval.
        EXPECT_EQ(preCheck->requests().back().timeoutInterval, QVHttpProxy::defaultTimeoutInterval);
        c.end(*web);
        settle();
        EXPECT_FALSE(signShown(*web));
        EXPECT_FALSE(ui::ProgressHud::HUDForView(*web->view()));
        EXPECT_EQ(web->webview()->htmlContent() == base::localized("str_webview_unreachable"), c.textShown);
    }
    // HTML text shows at once, without a sign.
    auto text = open([](QVWebViewController& w) { w.setHtmlContent("<p>x</p>"); });
    EXPECT_FALSE(text->loadingSign());
}

// A page that has not loaded within the client's request bound (20 s) is
// stopped and ends as a failed load: the loading sign goes. So does a page
// that the page opens.
TEST_F(WebViewControllerTest, APageNotLoadedWithinTheRequestBoundIsStopped) {
    auto web = openPlatformPage();
    for (const bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "a page the page opened" : "the screen's page");
        if (byLink) {
            // The page is already authenticated, so neither this link nor the new address below
            // waits for a pre-check; both start loading at once.
            ASSERT_TRUE(ui::WebDriver::tapLink(*web->webview(), platformPage("start-cash?transAmt=1.000000")));
        } else {
            web->setUrl(platformPage("start-recharge?transAmt=2.000000"));
        }
        settle();
        ASSERT_TRUE(web->webview()->isLoading());
        // At 19.9 s the load and its sign remain. The 0.1 s that follows reaches the bound, and
        // the load ends with no sign and no HUD.
        advance(19.9);
        EXPECT_TRUE(web->webview()->isLoading());
        ASSERT_TRUE(web->loadingSign());
        advance(0.1);
        settle();
        EXPECT_FALSE(web->webview()->isLoading());
        EXPECT_FALSE(web->loadingSign());
        EXPECT_FALSE(ui::ProgressHud::HUDForView(*web->view()));
    }
}

TEST_F(WebViewControllerTest, HttpIsLoadedWithoutPreCheck) {
    // An http address is loaded at once, and the pre-check is never asked.
    const std::string page = "http://127.0.0.1:1/notice.html";
    auto web = open([&](QVWebViewController& w) { w.setUrl(page); });
    EXPECT_EQ(shown(*web), page);
    EXPECT_TRUE(web->webview()->isLoading());
    EXPECT_TRUE(preCheck->requested().empty());
}

TEST_F(WebViewControllerTest, TextsForNoNetworkAndNoContent) {
    const std::string networkError = base::localized("str_network_error");
    const std::string empty = base::localized("str_webview_text_empty");
    auto web = open([](QVWebViewController& w) { w.setUrl("http://127.0.0.1:1/a.html"); });
    struct Case {
        const char* name;
        std::int64_t network;
        std::function<void(QVWebViewController&)> input;
        std::string shownText;
    };
    // Traced: with network status 0, both a page and HTML text show "str_network_error". With
    // status 2, an empty or missing text shows "str_webview_text_empty", and other text shows as
    // given. In every case the address stays "a.html".
    const Case cases[] = {
        {"page without network", 0, [](QVWebViewController& w) { w.setUrl("http://127.0.0.1:1/b.html"); }, networkError},
        {"text without network", 0, [](QVWebViewController& w) { w.setHtmlContent("<p>x</p>"); }, networkError},
        {"empty text", 2, [](QVWebViewController& w) { w.setHtmlContent(""); }, empty},
        {"no text", 2, [](QVWebViewController& w) { w.setHtmlContent(std::nullopt); }, empty},
        {"text", 2, [](QVWebViewController& w) { w.setHtmlContent("<p>x</p>"); }, "<p>x</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimHarness::setNetworkStatus(c.network);
        c.input(*web);
        EXPECT_EQ(web->htmlContent(), c.shownText);
        EXPECT_EQ(web->webview()->htmlContent(), c.shownText);
        EXPECT_EQ(web->url(), "http://127.0.0.1:1/a.html") << "the address stays the last one loaded";
    }
    // Set back to 2 so that the status set in this test does not carry into later tests.
    sim::SimHarness::setNetworkStatus(2);
}

TEST_F(WebViewControllerTest, ContractTemplateOfTheLoanIsShownWhenTheScreenAppears) {
    logIn();
    // A loan id makes the screen request "getContractbByLoaid" when it appears. The contract text
    // then fills both the screen and its web view.
    auto web = open([](QVWebViewController& w) { w.setLoanId(1001); });
    ASSERT_TRUE(awaitRequests("getContractbByLoaid", 1));
    ASSERT_TRUE(await([&] { return web->htmlContent().find("借款协议") != std::string::npos; }));
    EXPECT_EQ(web->webview()->htmlContent(), web->htmlContent());

    // A contract of another loan, and one without content, change nothing.
    LogCapture log;
    // A notice for loan 1002 is ignored. One for loan 1001 without a content key logs "Invest
    // contract content is empty!" and leaves the contract text as it was.
    QVNotificationHelper::notify(Name::project_info_result, std::make_shared<RequestResult>(0),
                                 {{std::string(Key::key_loanid), 1002}, {std::string(Key::key_instruction_type), 5},
                                  {std::string(Key::key_invest_contract_content), "<p>别的</p>"}});
    QVNotificationHelper::notify(Name::project_info_result, std::make_shared<RequestResult>(0),
                                 {{std::string(Key::key_loanid), 1001}, {std::string(Key::key_instruction_type), 5}});
    EXPECT_NE(log.text().find("Invest contract content is empty!"), std::string::npos);
    EXPECT_NE(web->htmlContent().find("借款协议"), std::string::npos);
}

TEST_F(WebViewControllerTest, PageAddressesAreLoggedMasked) {
    LogCapture log;
    auto web = openPlatformPage("start-userRegister?sessionId=S1&realName=%E5%BC%A0%E4%B8%89&idNo=11010119900307777X");
    const std::string text = log.text();
    const std::string masked = platformPage("start-userRegister?sessionId=***&realName=***&idNo=***");
    EXPECT_NE(text.find("[V] [http_test] " + masked), std::string::npos) << text;
    EXPECT_NE(text.find("[I] [http_test] " + masked), std::string::npos) << text;
    EXPECT_EQ(text.find("11010119900307777X"), std::string::npos);
    EXPECT_EQ(text.find("sessionId=S1"), std::string::npos);
}

TEST_F(WebViewControllerTest, BackStopsTheLoadAndLeaves) {
    // Back is tapped both while an http page is loading and while an https page is still held by
    // its pre-check. Either way, loading stops, no pre-check stays running and the stack returns
    // to the root.
    const std::pair<const char*, std::string> pages[] = {
        {"a page loading", "http://127.0.0.1:1/slow.html"},
        {"a page held back by its pre-check", platformPage("start-recharge?transAmt=1.000000")},
    };
    for (const auto& [name, page] : pages) {
        SCOPED_TRACE(name);
        auto web = open([&](QVWebViewController& w) { w.setUrl(page); });
        const auto back = web->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(back && back->button());
        const bool wasLoading = web->webview()->isLoading();
        ASSERT_TRUE(ui::InputDriver::tap(*back->button()));
        settle();
        EXPECT_FALSE(web->webview()->isLoading());
        if (wasLoading) {
            // Only after a load that was running is the web view's delegate checked, which must
            // then be cleared.
            EXPECT_FALSE(web->webview()->delegate()) << "a stopped load tells the screen nothing more";
        }
        EXPECT_EQ(preCheck->runningCount(), 0u) << "nothing is loaded after leaving";
        EXPECT_EQ(stack().size(), 1u);
    }
}

} // namespace
