#include "platform/ui/ScrollView.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/UiTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ui::testing {
namespace {

// Refuses the "p2p" outcome addresses, as the web-page screen does, and
// writes down what it hears.
class PageWatcher : public WebViewDelegate {
public:
    std::vector<std::string> events;
    bool refuseAll = false;

    bool shouldStartLoad(WebView&, const UrlRequest& request, WebNavigationType type) override {
        events.push_back("should " + request.url + (type == WebNavigationType::linkClicked ? " (link)" : ""));
        return !refuseAll && request.scheme() != "p2p";
    }
    void didStartLoad(WebView&) override { events.push_back("start"); }
    void didFinishLoad(WebView&) override { events.push_back("finish"); }
    void didFailLoad(WebView&, const WebError& error) override { events.push_back("fail " + std::to_string(error.code)); }
};

class WebViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        web = std::make_shared<WebView>(Rect{0, 0, 320, 480});
        web->setDelegate(watcher);
        window->addSubview(web);
    }

    std::shared_ptr<WebView> web;
    std::shared_ptr<PageWatcher> watcher = std::make_shared<PageWatcher>();
};

TEST_F(WebViewTest, ARefusedP2pNavigationIsNeverLoaded) {
    const std::string page = "https://pay.example.com/start-recharge?sessionId=s1";
    const std::string outcome = "p2p://result?status=1&message=%E6%88%90%E5%8A%9F";
    web->loadRequest({page});
    ASSERT_TRUE(WebDriver::finishLoad(*web, 900));

    // The page shown sends it: the page stays as it is.
    for (auto navigate : {&WebDriver::tapLink, &WebDriver::runScriptNavigation}) {
        EXPECT_FALSE(navigate(*web, outcome));
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(web->request(), UrlRequest{page});
    }
    EXPECT_FALSE(WebDriver::finishLoad(*web, 10)) << "nothing is loading";
    EXPECT_EQ(web->contentHeight(), 900);

    // A server redirects a load to it: the load cannot go on, and ends at once.
    web->loadRequest({page + "&again=1"});
    EXPECT_FALSE(WebDriver::redirect(*web, outcome));
    EXPECT_FALSE(web->isLoading());
    EXPECT_FALSE(WebDriver::redirect(*web, outcome)) << "no load to redirect: nothing is asked";
    EXPECT_EQ(watcher->events,
              (std::vector<std::string>{"should " + page, "start", "finish", "should " + outcome + " (link)",
                                        "should " + outcome, "should " + page + "&again=1", "start",
                                        "should " + outcome, "fail -999"}));
}

// Who sent each navigation, as the delegate hears it while it decides: the
// page shown when the navigation starts, never a load it started; for a
// server's redirect of a load asked by code, the address that answered.
TEST_F(WebViewTest, EachNavigationIsSentByThePageThatSentIt) {
    class SenderWatcher : public WebViewDelegate {
    public:
        bool shouldStartLoad(WebView& webView, const UrlRequest& request, WebNavigationType) override {
            const auto& sender = webView.navigationSender();
            senders.push_back(request.url + " <- " + (sender ? sender->url : "nobody"));
            return request.scheme() != "p2p";
        }
        std::vector<std::string> senders;
    };
    auto senders = std::make_shared<SenderWatcher>();
    web->setDelegate(senders);
    const std::string platform = "https://pay.example.com/";
    const std::string other = "https://bank.example/";
    const auto outcome = [&](const char* from) { return std::string("p2p://r?from=") + from; };

    web->loadRequest({other + "provider"});                              // code: nobody
    EXPECT_FALSE(WebDriver::runScriptNavigation(*web, outcome("nothing shown")));
    EXPECT_TRUE(WebDriver::runScriptNavigation(*web, platform + "start")); // by a page not known
    EXPECT_FALSE(WebDriver::redirect(*web, outcome("a load of a page not known")));
    web->loadRequest({other + "provider"});
    ASSERT_TRUE(WebDriver::finishLoad(*web));
    EXPECT_TRUE(WebDriver::runScriptNavigation(*web, platform + "recharge")); // the page starts a load
    EXPECT_FALSE(WebDriver::runScriptNavigation(*web, outcome("load under way")));
    WebDriver::commitLoad(*web);                                            // the platform's page shows
    EXPECT_FALSE(WebDriver::runScriptNavigation(*web, outcome("page shown")));
    ASSERT_TRUE(WebDriver::finishLoad(*web));

    // Redirects: of a load asked by code, the server that answered; of the
    // page's own load, the page when it and the answer are of one site.
    web->loadRequest({other + "a"});
    EXPECT_TRUE(WebDriver::redirect(*web, platform + "b"));
    EXPECT_FALSE(WebDriver::redirect(*web, outcome("own load")));
    EXPECT_TRUE(WebDriver::tapLink(*web, other + "c")); // from the platform's page, still shown
    EXPECT_FALSE(WebDriver::redirect(*web, outcome("another site answering")));
    EXPECT_TRUE(WebDriver::tapLink(*web, platform + "d"));
    EXPECT_TRUE(WebDriver::redirect(*web, platform + "e"));
    EXPECT_FALSE(WebDriver::redirect(*web, outcome("the same site answering")));
    // A navigation that a frame inside the page shown may have started, and
    // the redirect of the load it starts, are sent by nobody known.
    EXPECT_FALSE(WebDriver::frameNavigatesPage(*web, outcome("a frame")));
    EXPECT_TRUE(WebDriver::frameNavigatesPage(*web, platform + "f"));
    EXPECT_FALSE(WebDriver::redirect(*web, outcome("a frame's load")));
    EXPECT_EQ(web->navigationSender(), std::nullopt) << "outside a decision";

    EXPECT_EQ(senders->senders,
              (std::vector<std::string>{
                  other + "provider <- nobody",
                  outcome("nothing shown") + " <- nobody",
                  platform + "start <- nobody",
                  outcome("a load of a page not known") + " <- nobody",
                  other + "provider <- nobody",
                  platform + "recharge <- " + other + "provider",
                  outcome("load under way") + " <- " + other + "provider",
                  outcome("page shown") + " <- " + platform + "recharge",
                  other + "a <- nobody",
                  platform + "b <- " + other + "a",
                  outcome("own load") + " <- " + platform + "b",
                  other + "c <- " + platform + "recharge",
                  outcome("another site answering") + " <- nobody",
                  platform + "d <- " + platform + "recharge",
                  platform + "e <- " + platform + "recharge",
                  outcome("the same site answering") + " <- " + platform + "recharge",
                  outcome("a frame") + " <- nobody",
                  platform + "f <- nobody",
                  outcome("a frame's load") + " <- nobody",
              }));
}

TEST_F(WebViewTest, LoadsRunFromStartToFinishOrFailure) {
    web->loadRequest({"http://a.example/1"});
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(WebDriver::tapLink(*web, "http://a.example/2")); // cancels the first
    EXPECT_TRUE(WebDriver::failLoad(*web, {WebError::timedOut, "timed out"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->request()->url, "http://a.example/2");
    EXPECT_EQ(watcher->events,
              (std::vector<std::string>{"should http://a.example/1", "start", "should http://a.example/2 (link)",
                                        "fail -999", "start", "fail -1001"}));
}

TEST_F(WebViewTest, StoppingEndsTheLoadQuietly) {
    web->loadRequest({"http://a.example/"});
    web->stopLoading();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(watcher->events.back(), "start");
    EXPECT_FALSE(WebDriver::finishLoad(*web));
}

TEST_F(WebViewTest, HtmlAndFilesLoadUnderTheirOwnRequests) {
    web->loadHtmlString("<p>公告</p>");
    EXPECT_EQ(web->request()->url, "about:blank");
    EXPECT_EQ(web->htmlContent(), "<p>公告</p>");
    WebDriver::finishLoad(*web, 1234);
    EXPECT_EQ(web->scrollView()->contentSize(), (Size{320, 1234}));

    web->loadHtmlString("<p>x</p>", "https://www.example.com/notice/");
    EXPECT_EQ(web->request()->url, "https://www.example.com/notice/");

    web->loadFile("/srv/pages/pay_cash.webarchive");
    EXPECT_EQ(web->request()->url, "file:///srv/pages/pay_cash.webarchive");
    EXPECT_TRUE(web->htmlContent().empty());
}

TEST_F(WebViewTest, ADelegateThatRefusesEverythingKeepsTheViewEmpty) {
    watcher->refuseAll = true;
    web->loadRequest({"https://a.example/"});
    web->loadHtmlString("<p/>");
    EXPECT_FALSE(web->request());
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(web->htmlContent().empty());
}

// The engine hears scripts and loads in the order they were given.
class EngineRecorder : public WebEngine {
public:
    std::vector<std::string> calls;
    void load(const UrlRequest& request) override { calls.push_back("load " + request.url); }
    void loadHtml(const std::string&, const std::optional<std::string>&) override { calls.push_back("html"); }
    void stop() override { calls.push_back("stop"); }
    void evaluateScript(const std::string& script) override { calls.push_back("script " + script); }
};

TEST_F(WebViewTest, ScriptsRunInTheEngineInOrderWithTheLoads) {
    web->evaluateScript("a()");
    EXPECT_EQ(web->evaluatedScripts(), std::vector<std::string>{"a()"}); // headless: kept only

    auto engine = std::make_shared<EngineRecorder>();
    web->setEngine(engine);
    web->evaluateScript("b()");
    web->loadRequest({"https://a.example/"});
    web->evaluateScript("c()");
    EXPECT_EQ(engine->calls, (std::vector<std::string>{"script b()", "load https://a.example/", "script c()"}));
    EXPECT_EQ(web->evaluatedScripts(), (std::vector<std::string>{"a()", "b()", "c()"}));
}

// A load that does not end within its bound (its request's own, else the
// view's) is stopped in the engine and fails as timed out; the bound starts
// again with every load, the page's own navigations included, but not with
// a redirect of the load; a load that ended in time hears nothing more.
TEST_F(WebViewTest, ALoadThatDoesNotEndWithinItsBoundIsStoppedAndFails) {
    auto engine = std::make_shared<EngineRecorder>();
    web->setEngine(engine);
    web->setLoadTimeout(std::chrono::seconds(20));
    web->loadRequest({"http://a.example/endless"});
    advance(19.9);
    EXPECT_TRUE(web->isLoading());
    advance(0.1);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(watcher->events.back(), "fail -1001");
    EXPECT_EQ(engine->calls.back(), "stop");
    EXPECT_FALSE(WebDriver::finishLoad(*web)) << "the stopped load is over";

    // A link restarts the bound; a load that ends in time stays ended.
    web->loadRequest({"http://a.example/1"});
    advance(15);
    EXPECT_TRUE(WebDriver::tapLink(*web, "http://a.example/2"));
    advance(15);
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(WebDriver::finishLoad(*web));
    advance(60);
    EXPECT_EQ(watcher->events.back(), "finish");

    // Redirects go on within the bound of their load.
    web->loadRequest({"http://a.example/slow/1"});
    for (int hop = 2; hop <= 5; ++hop) {
        advance(4.9);
        ASSERT_TRUE(WebDriver::redirect(*web, "http://a.example/slow/" + std::to_string(hop)));
    }
    EXPECT_EQ(web->request()->url, "http://a.example/slow/5");
    advance(0.3);
    EXPECT_TRUE(web->isLoading());
    advance(0.1);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(watcher->events.back(), "fail -1001");
    EXPECT_EQ(std::count(watcher->events.begin(), watcher->events.end(), "start"), 4) << "one load, started once";

    // A request's own time-out comes first.
    web->loadRequest({"http://a.example/3", std::chrono::milliseconds(5000)});
    advance(5);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(watcher->events.back(), "fail -1001");
}

// Another app's address (a link of the page, or one given by code) is
// never loaded: once the delegate agrees it goes to the application's
// opener, whose check decides; the page stays as it was.
TEST_F(WebViewTest, AnotherAppsAddressGoesToTheOpenerNeverToTheEngine) {
    auto engine = std::make_shared<EngineRecorder>();
    web->setEngine(engine);
    auto opener = std::make_shared<RecordingUrlOpener>(); // it opens all: what it is handed shows
    for (const char* scheme : {"smb", "ssh", "mailto", "weixin"}) opener->setSchemeInstalled(scheme, true);
    Application::shared().setUrlOpener(opener);
    web->loadRequest({"https://a.example/"});
    ASSERT_TRUE(WebDriver::finishLoad(*web));
    const std::vector<std::string> addresses{"smb://fileserver/share", "ssh://host", "mailto:a@example.com",
                                             "weixin://dl/chat", "tel:400-820-6688", "tel:4008206688"};
    for (const std::string& address : addresses) EXPECT_FALSE(WebDriver::tapLink(*web, address)) << address;
    // A server sends a load there: the load cannot go on, and ends at once.
    EXPECT_TRUE(WebDriver::tapLink(*web, "https://a.example/share"));
    EXPECT_FALSE(WebDriver::redirect(*web, "ssh://other"));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(watcher->events.back(), "fail -999");
    web->loadRequest({"mailto:b@example.com"});
    watcher->refuseAll = true; // a refused one goes nowhere
    EXPECT_FALSE(WebDriver::tapLink(*web, "tel:4008206689"));

    std::vector<std::string> handed = addresses;
    handed.insert(handed.end(), {"ssh://other", "mailto:b@example.com"});
    EXPECT_EQ(opener->opened(), handed);
    EXPECT_EQ(engine->calls,
              (std::vector<std::string>{"load https://a.example/", "load https://a.example/share", "stop"}));
    EXPECT_EQ(web->request(), UrlRequest{"https://a.example/share"});
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, TheInstalledMakerGivesEachWebViewOneEngineAtItsFirstUse) {
    std::vector<WebView*> asked;
    std::vector<std::shared_ptr<EngineRecorder>> made;
    WebEngine::setMaker([&](WebView& view) {
        asked.push_back(&view);
        made.push_back(std::make_shared<EngineRecorder>());
        return made.back();
    });
    auto refused = std::make_shared<WebView>();
    refused->setDelegate(watcher);
    watcher->refuseAll = true;
    refused->loadRequest({"https://a.example/"}); // nothing to render yet
    watcher->refuseAll = false;
    web->loadHtmlString("<p/>");
    web->evaluateScript("a()");
    refused->evaluateScript("b()");
    auto own = std::make_shared<EngineRecorder>();
    auto given = std::make_shared<WebView>();
    given->setEngine(own);
    given->loadRequest({"https://b.example/"});
    WebEngine::setMaker({});

    ASSERT_EQ(asked, (std::vector<WebView*>{web.get(), refused.get()}));
    EXPECT_EQ(made[0]->calls, (std::vector<std::string>{"html", "script a()"}));
    EXPECT_EQ(made[1]->calls, (std::vector<std::string>{"script b()"}));
    EXPECT_EQ(own->calls, (std::vector<std::string>{"load https://b.example/"}));

    auto headless = std::make_shared<WebView>(); // no maker: no engine
    headless->loadRequest({"https://c.example/"});
    EXPECT_FALSE(headless->engine());
}

} // namespace
} // namespace ui::testing
