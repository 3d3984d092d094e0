#include "platform/ui/ScrollView.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/UiTest.h"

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
    web->loadRequest({page});
    ASSERT_TRUE(WebDriver::finishLoad(*web, 900));

    for (auto navigate : {&WebDriver::tapLink, &WebDriver::redirect, &WebDriver::runScriptNavigation}) {
        EXPECT_FALSE(navigate(*web, "p2p://result?status=1&message=%E6%88%90%E5%8A%9F"));
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(web->request(), UrlRequest{page});
    }
    EXPECT_FALSE(WebDriver::finishLoad(*web, 10)) << "nothing is loading";
    EXPECT_EQ(web->contentHeight(), 900);
    EXPECT_EQ(watcher->events,
              (std::vector<std::string>{"should " + page, "start", "finish",
                                        "should p2p://result?status=1&message=%E6%88%90%E5%8A%9F (link)",
                                        "should p2p://result?status=1&message=%E6%88%90%E5%8A%9F",
                                        "should p2p://result?status=1&message=%E6%88%90%E5%8A%9F"}));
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
// again with every load, the page's own navigations included, and a load
// that ended in time hears nothing more.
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
    EXPECT_FALSE(WebDriver::redirect(*web, "ssh://other"));
    web->loadRequest({"mailto:b@example.com"});
    watcher->refuseAll = true; // a refused one goes nowhere
    EXPECT_FALSE(WebDriver::tapLink(*web, "tel:4008206689"));

    std::vector<std::string> handed = addresses;
    handed.insert(handed.end(), {"ssh://other", "mailto:b@example.com"});
    EXPECT_EQ(opener->opened(), handed);
    EXPECT_EQ(engine->calls, std::vector<std::string>{"load https://a.example/"});
    EXPECT_EQ(web->request(), UrlRequest{"https://a.example/"});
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
