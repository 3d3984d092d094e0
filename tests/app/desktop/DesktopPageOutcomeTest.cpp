#include "DesktopOpenerSpy.h"
#include "DesktopWebPageFixture.h"

#include "core/foundation/NSStringExt.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Url.h"

#include <QWebEngineLoadingInfo>

#include <string>
#include <vector>

namespace desktop::testing {
namespace {

using RawReply = ::sim::PlatformSimulator::RawReply;

RawReply htmlPage(const std::string& body) {
    return {200, "text/html;charset=UTF-8", "<!DOCTYPE html><html><head><meta charset='utf-8'>" + body + "</html>", {}};
}

RawReply redirectTo(const std::string& address) { return {302, "text/html", "", {{"Location", address}}}; }

class DesktopPageOutcomeTest : public DesktopWebPageTest {
protected:
    // Waits for `done` while Qt's loop and the app's run, at most `boundMs`
    // of real time, without moving the app's clock.
    static bool within(int boundMs, const std::function<bool()>& done) {
        return pumpUntil(
            [&] {
                settle();
                return done();
            },
            boundMs);
    }
    bool signShown() const { return webScreen->loadingSign() && webScreen->loadingSign()->isShown(); }
};

// A platform page's outcome reaches the screen whichever way the page sends
// it, with every status the screen reads: a success closes the screen, an
// ended session renews the page's address and loads it again, any other
// status leaves the page. The address is never loaded, nor handed to the
// desktop, and the page's load ends with it.
TEST_F(DesktopPageOutcomeTest, EveryWayAPageSendsItsOutcomeReachesTheScreen) {
    userModel->onUserLogin("13800000000", NSStringExt::desWithKey("demo2016", std::nullopt).value_or(""));
    ASSERT_TRUE(runUntil([&] { return userModel->isLogin(); }));
    DesktopOpenerSpy desktopOpener({QVWebViewController::outcomeScheme});

    enum class Start { byItself, byATap };
    struct Case {
        const char* way;
        const char* status;
        // The page, with OUTCOME for the outcome's address; a form's answer
        // and a redirect of the page itself answer from "outcome-answer".
        std::string page;
        Start start;
    };
    const std::string form = "<form id='f' method='post' action='outcome-answer'>"
                             "<input type='hidden' name='orderId' value='1'>"
                             "<button id='go' style='width:200px;height:60px'>确认</button></form>";
    const std::vector<Case> cases{
        {"a link the person taps", "1", "<a id='go' href='OUTCOME' style='display:block;height:60px'>确认</a>",
         Start::byATap},
        {"a form the person submits, answered with a redirect", "-100", form, Start::byATap},
        {"a script as the page loads", "0", "<script>location.href = 'OUTCOME';</script>", Start::byItself},
        {"a script once the payment's answer came", "1",
         "<p>处理中</p><script>fetch('outcome-answer-json').then(() => { location.href = 'OUTCOME'; });</script>",
         Start::byItself},
        {"location.replace", "-100", "<script>location.replace('OUTCOME');</script>", Start::byItself},
        {"the server's redirect of the page itself", "0", "", Start::byItself},
        {"the server's redirect of a form the page submits by script", "1",
         form + "<script>document.getElementById('f').submit();</script>", Start::byItself},
        {"a refresh", "-100", "<meta http-equiv='refresh' content='0;url=OUTCOME'><body>跳转中</body>",
         Start::byItself},
        {"a script as the page loads, once it changed its own address", "1",
         "<script>history.replaceState(null, '', '?step=2'); location.href = 'OUTCOME';</script>", Start::byItself},
        {"a link the person taps in a page that holds a frame of its own site", "0",
         "<iframe src='static/agreement/sytk.html' style='height:60px'></iframe>"
         "<a id='go' href='OUTCOME' style='display:block;height:60px'>确认</a>",
         Start::byATap},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.way) + ", status " + c.status);
        const std::string message = "结果" + std::to_string(i);
        const std::string outcome = std::string(QVWebViewController::outcomeScheme) + "://pay?status=" + c.status +
                                    "&message=" + ui::Url::encodeQueryValue(message);
        const std::string path = "outcome-page-" + std::to_string(i);
        std::string page = c.page;
        if (const auto at = page.find("OUTCOME"); at != std::string::npos) page.replace(at, 7, outcome);
        // The page sends its outcome with the session it was opened with; the
        // page the screen loads again with a renewed one is plain.
        const RawReply sent = page.empty() ? redirectTo(outcome) : htmlPage(page);
        sim->setRawHandler(path, [sent](const ::sim::RecordedRequest& request) {
            return request.params.value("sessionId", "") == "S1" ? sent : htmlPage("<p>续期后的页面</p>");
        });
        sim->setRawReply("outcome-answer", redirectTo(outcome));
        sim->setRawReply("outcome-answer-json", {200, "application/json", "{\"statusCode\":0}", {}});
        const std::size_t logins = sim->requestCount("login");

        pushPage(path + "?sessionId=S1", false);
        if (c.start == Start::byATap) {
            const auto& web = webScreen->webview();
            ASSERT_TRUE(runUntil([&] { return web->request() && !web->isLoading(); }));
            BrowserEngine* engine = BrowserEngine::of(*web);
            ASSERT_TRUE(engine && runUntil([&] { return engine->view()->isVisible(); }));
            ASSERT_TRUE(clickElement(*engine, "go"));
        }
        ASSERT_TRUE(runUntil([&] { return toastText() == message; })) << "the outcome never reached the screen";
        if (c.status == std::string("1")) {
            EXPECT_TRUE(runUntil([&] { return rootNavigation()->viewControllers().size() == 1; }));
        } else if (c.status == std::string("-100")) {
            EXPECT_TRUE(runUntil([&] { return sim->requestCount("login") > logins; })) << "renewed";
            EXPECT_TRUE(runUntil([&] { return webScreen->webview()->request()->url.find("sessionId=S1") ==
                                                  std::string::npos &&
                                              !webScreen->webview()->isLoading(); }))
                << "the page with its new session";
            EXPECT_EQ(rootNavigation()->viewControllers().back(), webScreen);
            EXPECT_EQ(sim->requestCount("login"), logins + 1) << "one renewal for one outcome";
        } else {
            EXPECT_TRUE(runUntil([&] { return !webScreen->webview()->isLoading(); })) << "the load ended";
            EXPECT_FALSE(signShown());
            EXPECT_EQ(rootNavigation()->viewControllers().back(), webScreen);
        }
        EXPECT_EQ(webScreen->webview()->request()->scheme(), "https") << "the outcome was never loaded";
        rootNavigation()->popToRootViewController(false);
        settle();
    }
    EXPECT_EQ(desktopOpener.opened(), std::vector<std::string>{});
}

// The outcome counts only from the platform's page that sent it. Another
// site's page (a payment provider's, reached from the recharge page) that
// starts a load of a platform page and sends a success before that page has
// shown is not the platform, also when it changes its own address in place
// meanwhile; nor is another site's frame inside a platform page that sends
// the success to the top page, straight or through the platform's answer.
TEST_F(DesktopPageOutcomeTest, AnOutcomeCountsOnlyFromThePageThatSentIt) {
    ::sim::PlatformSimulator provider({});
    ASSERT_TRUE(provider.start());
    const std::string platformPage = QVUrlManager::getBaseUrl() + "slow-platform-page";
    sim->setRawReply("slow-platform-page", htmlPage("<p>平台页面</p>"));
    sim->setFault("slow-platform-page", ::sim::Fault::delayed(std::chrono::seconds(3)));
    const std::string block = " style='display:block;width:280px;height:150px'";
    // Either the provider's page, reached by a tap on the recharge page, or a
    // frame of the provider's inside the platform's page.
    enum class Where { page, frame };
    struct Case {
        const char* way;
        Where where;
        // The provider's page shown: how it changes its own address after
        // starting the platform page's load. A frame: its content, with
        // SUCCESS and MESSAGE for the outcome's address and message.
        std::string script;
    };
    const std::vector<Case> cases{
        {"the provider's page as it is", Where::page, ""},
        {"the provider's page after history.pushState", Where::page, "history.pushState(null, '', 'paid.html');"},
        {"the provider's page after history.replaceState", Where::page, "history.replaceState(null, '', 'paid.html');"},
        {"the provider's page after a change of location.hash", Where::page, "location.hash = 'paid';"},
        {"a frame's link to the top page", Where::frame,
         "<a id='go' target='_top' href='SUCCESS'" + block + ">完成支付</a>"},
        {"a frame's script that sends the top page", Where::frame,
         "<a id='go' href='#' onclick=\"top.location.href = 'SUCCESS'; return false\"" + block + ">完成支付</a>"},
        {"a frame's form to the top page", Where::frame,
         "<form target='_top' method='get' action='" + std::string(QVWebViewController::outcomeScheme) +
             "://pay'><input type='hidden' name='status' value='1'><input type='hidden' name='message' "
             "value='MESSAGE'><button id='go'" + block + ">完成支付</button></form>"},
        {"a frame's form to the top page, which the platform answers with the success", Where::frame,
         "<form target='_top' method='post' action='" + QVUrlManager::getBaseUrl() +
             "outcome-answer'><button id='go'" + block + ">完成支付</button></form>"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.way);
        // A message of its own, so that a row sees no toast of another.
        const std::string message = "充值成功" + std::to_string(i);
        const std::string success = std::string(QVWebViewController::outcomeScheme) +
                                    "://pay?status=1&message=" + ui::Url::encodeQueryValue(message);
        sim->setRawReply("outcome-answer", redirectTo(success));
        BrowserEngine* engine = nullptr;
        if (c.where == Where::page) {
            provider.setRawReply("pay.html", htmlPage("<a id='go' href='#' onclick=\"location.href = '" + platformPage +
                                                      "'; " + c.script + " return false\"" + block +
                                                      ">完成支付</a><a id='send' href='" + success + "'" + block +
                                                      ">返回商户</a>"));
            sim->setRawReply("recharge-page", htmlPage("<a id='go' href='" + provider.baseUrl() + "pay.html'" + block +
                                                       ">去支付</a>"));
            engine = openPage("recharge-page", false);
            ASSERT_TRUE(engine);
            const std::size_t shown = provider.requestCount("pay.html");
            ASSERT_TRUE(clickElement(*engine, "go"));
            ASSERT_TRUE(runUntil([&] { return provider.requestCount("pay.html") > shown; }));
            ASSERT_TRUE(runUntil([&] { return !webScreen->webview()->isLoading(); }));
            // The tap starts the platform page's load, and the page's address
            // shows the change.
            const std::size_t asked = sim->requestCount("slow-platform-page");
            const QString changed = c.script.empty() ? QString() : QStringLiteral("paid");
            ASSERT_TRUE(clickElement(*engine, "go"));
            ASSERT_TRUE(runUntil([&] {
                return sim->requestCount("slow-platform-page") > asked &&
                       engine->page()->url().toString().contains(changed);
            }));
        } else {
            std::string frame = c.script;
            if (const auto at = frame.find("SUCCESS"); at != std::string::npos) frame.replace(at, 7, success);
            if (const auto at = frame.find("MESSAGE"); at != std::string::npos) frame.replace(at, 7, message);
            provider.setRawReply("frame.html",
                                 htmlPage("<body style='margin:0'>" + frame + page_input::frameInputReporter + "</body>"));
            sim->setRawReply("framed-page",
                             htmlPage("<p>平台页面</p><iframe id='frame' src='" + provider.baseUrl() +
                                      "frame.html' style='width:280px;height:150px;border:0'></iframe>"));
            const std::size_t framed = provider.requestCount("frame.html");
            engine = openPage("framed-page", false);
            ASSERT_TRUE(engine);
            ASSERT_TRUE(runUntil([&] { return provider.requestCount("frame.html") > framed; }));
        }
        // The engine tells the end of the outcome's navigation, or of the
        // load that the platform answered with it, once the screen has read
        // and refused it.
        bool outcomeEnded = false;
        const auto connection = QObject::connect(engine->page(), &QWebEnginePage::loadingChanged,
                                                 [&](const QWebEngineLoadingInfo& info) {
                                                     if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus &&
                                                         (info.url().scheme() == QVWebViewController::outcomeScheme ||
                                                          info.url().path().endsWith("outcome-answer")))
                                                         outcomeEnded = true;
                                                 });
        const std::size_t answers = sim->requestCount("outcome-answer");
        const auto sent = [&] {
            return outcomeEnded || toastText() == message ||
                   (sim->requestCount("outcome-answer") > answers && !webScreen->webview()->isLoading());
        };
        ASSERT_TRUE(clickElement(*engine, c.where == Where::page ? "send" : "frame"));
        ASSERT_TRUE(runUntil(sent));
        QObject::disconnect(connection);
        settle();
        EXPECT_NE(toastText(), message);
        EXPECT_EQ(rootNavigation()->viewControllers().back(), webScreen) << "the screen stays";
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

// A load's bound counts from its start, its redirects included: a server
// that answers each hop just within the bound does not keep the loading
// sign up longer.
TEST_F(DesktopPageOutcomeTest, ARedirectChainEndsAtTheBoundOfItsLoad) {
    ASSERT_TRUE(openPage("static/agreement/sytk.html", false)); // the pre-check passed: pages load straight
    for (int hop = 1; hop <= 4; ++hop) {
        const std::string path = "hop-" + std::to_string(hop);
        sim->setRawReply(path, redirectTo(QVUrlManager::getBaseUrl() + "hop-" + std::to_string(hop + 1)));
        sim->setFault(path, ::sim::Fault::delayed(std::chrono::milliseconds(300)));
    }
    sim->setRawReply("hop-5", htmlPage("<p>终点</p>"));
    sim->setFault("hop-5", ::sim::Fault::delayed(std::chrono::seconds(30)));

    webScreen->setUrl(QVUrlManager::getBaseUrl() + "hop-1");
    ASSERT_TRUE(runUntil([&] { return sim->requestCount("hop-3") > 0; }));
    advance(15);
    EXPECT_TRUE(webScreen->webview()->isLoading());
    ASSERT_TRUE(runUntil([&] { return sim->requestCount("hop-5") > 0; }));
    advance(5.5);
    EXPECT_FALSE(webScreen->webview()->isLoading()) << "20 s have passed since the load began";
    EXPECT_FALSE(signShown());
}

// A page's way to another app's address ends as a refused navigation does:
// a link whose server redirects there ends its load at once; neither it
// nor a script of the page hands the address to the desktop.
TEST_F(DesktopPageOutcomeTest, ALinkThatItsServerSendsToAnotherAppEndsItsLoadAtOnce) {
    DesktopOpenerSpy desktopOpener({"smb"});
    sim->setRawReply("to-share", redirectTo("smb://fileserver/share"));
    struct Case {
        const char* name;
        std::string page;
        bool tap;
    };
    const Case cases[] = {
        {"a link, its server redirecting",
         "<a id='go' href='to-share' style='display:block;height:60px'>共享</a>", true},
        {"a script", "<p>共享</p><script>location.href = 'smb://fileserver/other';</script>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->setRawReply("share-page", htmlPage(c.page));
        BrowserEngine* engine = openPage("share-page", false);
        ASSERT_TRUE(engine);
        if (c.tap) {
            const std::size_t asked = sim->requestCount("to-share");
            ASSERT_TRUE(clickElement(*engine, "go"));
            ASSERT_TRUE(runUntil([&] { return sim->requestCount("to-share") > asked; }));
        }
        EXPECT_TRUE(runUntil([&] { return !webScreen->webview()->isLoading() && !signShown(); }))
            << "the load stays until its bound";
        within(500, [] { return false; }); // whatever the engine would still do
        EXPECT_EQ(webScreen->webview()->request()->url.rfind(QVUrlManager::getBaseUrl(), 0), 0u);
        EXPECT_EQ(rootNavigation()->viewControllers().back(), webScreen);
        rootNavigation()->popToRootViewController(false);
        settle();
    }
    EXPECT_EQ(desktopOpener.opened(), std::vector<std::string>{});
}

} // namespace
} // namespace desktop::testing
