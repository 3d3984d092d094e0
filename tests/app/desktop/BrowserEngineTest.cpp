#include "BrowserTestSupport.h"

#include "app/desktop/PinnedSite.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Toast.h"
#include "platform/ui/WebView.h"
#include "tests/support/sim/SimHarness.h"

#include <QSslCertificate>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace desktop::testing {
namespace {

// Refuses the "p2p" addresses, as the web-page screen does, and writes down
// what it hears.
class Watcher : public ui::WebViewDelegate {
public:
    bool shouldStartLoad(ui::WebView&, const ui::UrlRequest& request, ui::WebNavigationType type) override {
        events.push_back("should " + request.url + (type == ui::WebNavigationType::linkClicked ? " (link)" : ""));
        return request.scheme() != "p2p";
    }
    void didStartLoad(ui::WebView&) override { events.push_back("start"); }
    void didFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void didFailLoad(ui::WebView&, const ui::WebError& error) override {
        events.push_back("fail " + std::to_string(error.code));
    }
    std::vector<std::string> events;
};

// The simulator's certificate, pinned for 127.0.0.1 on `port`.
PinnedSite simulatorSite(int port) {
    std::ifstream in(sim::SimHarness::certificatesFolder() / "server.pem");
    std::stringstream pem;
    pem << in.rdbuf();
    const QSslCertificate certificate(QByteArray::fromStdString(pem.str()), QSsl::Pem);
    const QByteArray der = certificate.toDer();
    return {"127.0.0.1", port, net::TrustPolicy::pinned({std::vector<std::uint8_t>(der.begin(), der.end())})};
}

// A web view in the middle of a white window, with its engine.
class BrowserEngineTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        web = std::make_shared<ui::WebView>(ui::Rect{20, 100, 300, 400});
        web->setDelegate(watcher);
        window->addSubview(web);
    }
    void TearDown() override {
        BrowserEngine::uninstall();
        ui::AlertView::resetForTesting();
        web.reset();
        DesktopWindowTest::TearDown();
    }
    void start(const PinnedSite& site = {}) {
        open();
        BrowserEngine::install(desktop.get(), site);
    }
    bool loaded() { return pumpUntil([&] { return !web->isLoading(); }); }
    BrowserEngine& engine() { return *BrowserEngine::of(*web); }

    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
};

TEST_F(BrowserEngineTest, HtmlTextLoadsWithNoBaseAndItsScriptsRunInOrder) {
    start();
    web->loadHtmlString("<html><body style='margin:0'><a id='outcome' href='p2p://result?status=1'>确认</a>"
                        "<p id='text' style='height:900px'>原文</p></body></html>");
    web->evaluateScript("document.getElementById('text').textContent += '一'"); // before the page is there
    ASSERT_TRUE(loaded());
    web->evaluateScript("document.getElementById('text').textContent += '二'"); // after
    EXPECT_EQ(pageValue(engine(), "document.getElementById('text').textContent").toString().toStdString(), "原文一二");
    EXPECT_EQ(pageValue(engine(), "location.href").toString().toStdString().rfind("data:", 0), 0u) << "no base";
    EXPECT_GT(web->contentHeight(), 900);
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"should about:blank", "start", "finish"}));

    // A click on the outcome link asks the web view, which refuses it: the
    // page stays and nothing more is reported.
    watcher->events.clear();
    ASSERT_TRUE(runQtUntil([&] { return engine().view()->isVisible(); }));
    ASSERT_TRUE(clickElement(engine(), "outcome"));
    ASSERT_TRUE(pumpUntil([&] { return !watcher->events.empty(); }));
    pumpUntil([] { return false; }, 500); // whatever the engine would still tell
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"should p2p://result?status=1 (link)"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->request(), ui::UrlRequest{"about:blank"});
    EXPECT_EQ(pageValue(engine(), "document.getElementById('text').textContent").toString().toStdString(), "原文一二");
}

// A script given before a local page loads can still hook the page's load
// event, as the amount screens' scripts do; one given meanwhile runs once.
TEST_F(BrowserEngineTest, AScriptGivenBeforeALocalPageHooksItsLoadEvent) {
    const auto file = std::filesystem::temp_directory_path() / "qv-browser-engine-page.html";
    std::ofstream(file) << "<html><body><p id='text'>原文</p></body></html>";
    start();
    web->evaluateScript("window.onload = function(){ document.body.style.backgroundColor = '#F8F8F8'; }");
    web->evaluateScript("document.getElementById('text').textContent += '一'");
    web->loadFile(file);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.body.style.backgroundColor").toString().toStdString(),
              "rgb(248, 248, 248)");
    EXPECT_EQ(pageValue(engine(), "document.getElementById('text').textContent").toString().toStdString(), "原文一");

    // The next page is not given them again.
    web->loadFile(file);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.body.style.backgroundColor").toString().toStdString(), "");
    EXPECT_EQ(pageValue(engine(), "document.getElementById('text').textContent").toString().toStdString(), "原文");
    std::filesystem::remove(file);
}

// The amount screens' explanations are HTML in files of another name: they
// show as pages, not as their source.
TEST_F(BrowserEngineTest, AnHtmlFileUnderAnotherNameShowsAsAPage) {
    const auto file = std::filesystem::temp_directory_path() / "qv-browser-engine-page.webarchive";
    std::ofstream(file) << "<!DOCTYPE html>\n<html><body><h3 id='title'>充值说明</h3></body></html>";
    start();
    web->evaluateScript("document.getElementById('title').textContent += '一'");
    web->loadFile(file);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.contentType").toString().toStdString(), "text/html");
    EXPECT_EQ(pageValue(engine(), "document.getElementById('title').textContent").toString().toStdString(), "充值说明一");
    EXPECT_EQ(watcher->events.back(), "finish");
    std::filesystem::remove(file);

    // HTML text given with a base finishes too (the engine ends it as a
    // load of the base).
    web->loadHtmlString("<p id='text'>页</p>", std::string("file:///tmp/"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(watcher->events.back(), "finish");
}

TEST_F(BrowserEngineTest, TheWidgetLiesOverTheWebViewOnlyWhileItCanBeSeen) {
    start();
    web->loadHtmlString("<p>页</p>");
    ASSERT_TRUE(loaded());
    QWebEngineView* view = engine().view();
    ASSERT_TRUE(runQtUntil([&] { return view->isVisible(); }));
    EXPECT_EQ(view->geometry(), QRect(20, 100, 300, 400));

    struct Step {
        const char* name;
        std::function<void()> change;
        bool visible;
    };
    std::shared_ptr<ui::ProgressHud> hud;
    auto alert = std::make_shared<ui::AlertView>(std::string("提示"), std::nullopt,
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, std::string("确定"));
    const std::vector<Step> steps{
        {"hidden", [&] { web->setHidden(true); }, false},
        {"shown again", [&] { web->setHidden(false); }, true},
        {"its window's content hidden", [&] { window->setAlpha(0); }, false},
        {"back", [&] { window->setAlpha(1); }, true},
        {"moved off screen", [&] { web->setFrame({400, 100, 300, 400}); }, false},
        {"moved back", [&] { web->setFrame({20, 100, 300, 400}); }, true},
        {"under an alert", [&] { alert->show(); }, false},
        {"the alert gone", [&] { alert->dismissWithClickedButtonIndex(0, false); }, true},
        {"under a toast", [&] { ui::Toast::show("金额不能为0", 2.0); }, false},
        {"the toast gone", [&] { ui::Toast::hideCurrent(); }, true},
        {"under a HUD", [&] { hud = ui::ProgressHud::showHUDAddedTo(*window, false); }, false},
        {"the HUD gone", [&] { hud->hide(false); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        desktop->update();
        EXPECT_TRUE(pumpUntil([&] { return view->isVisible() == step.visible; }));
    }
}

TEST_F(BrowserEngineTest, OnlyThePinnedCertificateOnThePinnedSiteIsTrusted) {
    sim::SimHarness pinned({.tls = true});
    sim::SimHarness elsewhere({.tls = true, .serverCertificate = "other"});
    sim::SimHarness otherPort({.tls = true});
    start(simulatorSite(pinned->port()));
    struct Case {
        const char* name;
        int port;
        std::string outcome;
    };
    const std::vector<Case> cases{
        {"another certificate for the same names", elsewhere->port(), "fail -1202"},
        {"the pinned certificate on another port", otherPort->port(), "fail -1202"},
        // Last: once accepted, the engine remembers the certificate for
        // the host, whatever the port.
        {"the pinned certificate on the site", pinned->port(), "finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher->events.clear();
        web->loadRequest({"https://127.0.0.1:" + std::to_string(c.port) + "/static/agreement/sytk.html"});
        ASSERT_TRUE(loaded());
        EXPECT_EQ(watcher->events.back(), c.outcome);
    }
}

} // namespace
} // namespace desktop::testing
