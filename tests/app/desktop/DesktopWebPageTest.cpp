#include "DesktopWebPageFixture.h"

#include "app/AppScenes.h"
#include "app/desktop/TextOverlap.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "core/models/user/QVUserModel.h"
#include "core/transport/QVUrlManager.h"
#include "screens/invest/QVInvestDetailController.h"
#include "screens/invest/QVProjectInstructionController.h"
#include "shell/QVStoryboardLoader.h"
#include "platform/ui/WebView.h"
#include "shell/QVNavigationController.h"
#include "shell/QVWebViewController.h"

#include <QApplication>
#include <QWebEngineLoadingInfo>
#include <QTimer>

namespace desktop::testing {
namespace {

TEST_F(DesktopWebPageTest, ThePlatformsPageLoadsAndItsSuccessLinkClosesTheScreen) {
    BrowserEngine* engine = openPage("start-recharge?transAmt=100.00", true);
    ASSERT_TRUE(engine);
    EXPECT_EQ(pageValue(*engine, "document.title").toString().toStdString(), "充值");
    EXPECT_TRUE(pageValue(*engine, "document.body.innerText").toString().contains("100.00"));

    ASSERT_TRUE(clickElement(*engine, "success"));
    ASSERT_TRUE(runUntil([&] { return rootNavigation()->viewControllers().size() == 1; }));
    EXPECT_EQ(toastText(), "充值成功");
    EXPECT_EQ(webScreen->webview()->request()->url, QVUrlManager::getBaseUrl() + "start-recharge?transAmt=100.00")
        << "the outcome address was never loaded";
}

// A page that changes its own address as it loads (the history's
// replaceState or pushState, a new hash) ends its load: the loading sign
// goes, and the page shown is the one asked for.
TEST_F(DesktopWebPageTest, APageThatChangesItsOwnAddressAsItLoadsEndsItsLoad) {
    const char* const changes[] = {"history.replaceState(null, '', '?step=2')",
                                   "history.pushState(null, '', '?step=2')", "location.hash = 'step2'"};
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        sim->setRawReply("changing-page", {200, "text/html;charset=UTF-8",
                                           std::string("<!DOCTYPE html><html><body><p>充值</p><script>") + change +
                                               "</script></body></html>",
                                           {}});
        ASSERT_TRUE(openPage("changing-page", false));
        EXPECT_FALSE(webScreen->loadingSign() && webScreen->loadingSign()->isShown());
        EXPECT_EQ(webScreen->webview()->request()->url, QVUrlManager::getBaseUrl() + "changing-page");
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

// A page whose body never ends, or whose server never answers, is stopped
// in the engine once the client's request bound (20 s) has passed, and the
// screen ends its load as a failed one: its loading sign goes.
TEST_F(DesktopWebPageTest, APageThatDoesNotEndIsStoppedAtTheRequestBound) {
    BrowserEngine* engine = openPage("static/agreement/sytk.html", false); // checked: the next loads go straight
    ASSERT_TRUE(engine);
    for (const bool endless : {true, false}) {
        SCOPED_TRACE(endless ? "a body that never ends" : "a server that never answers");
        const std::string path = endless ? "endless.html" : "silent.html";
        sim->setRawReply(path, ::sim::PlatformSimulator::RawReply{200, "text/html", "<html><body><p>开始</p>", {}});
        sim->setFault(path, endless ? ::sim::Fault::endlessBody() : ::sim::Fault::delayed(std::chrono::seconds(120)));
        std::vector<QWebEngineLoadingInfo::LoadStatus> ends;
        const QUrl url(QString::fromStdString(QVUrlManager::getBaseUrl() + path));
        const auto connection = QObject::connect(engine->page(), &QWebEnginePage::loadingChanged,
                                                 [&](const QWebEngineLoadingInfo& info) {
                                                     if (info.url() == url && info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                                                         ends.push_back(info.status());
                                                 });
        webScreen->setUrl(url.toString().toStdString());
        ASSERT_TRUE(runUntil([&] { return sim->requestCount(path) > 0; }));
        settle();
        ASSERT_TRUE(webScreen->webview()->isLoading());
        EXPECT_TRUE(webScreen->loadingSign());

        advance(20);
        EXPECT_FALSE(webScreen->webview()->isLoading());
        EXPECT_FALSE(webScreen->loadingSign());
        EXPECT_TRUE(runUntil([&] { return !ends.empty(); })) << "the engine still loads the page";
        QObject::disconnect(connection);
    }
}

// Closing the window ends Qt's loop, with a web page on screen (its
// engine's widgets and windows still about) as with none.
TEST_F(DesktopWebPageTest, ClosingTheWindowEndsTheProgramsLoop) {
    ASSERT_TRUE(openPage("static/agreement/sytk.html", true));

    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, desktop.get(), [this] { desktop->close(); });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    close.start(0);
    bound.start(60000); // only a loop that never ends reaches it
    EXPECT_EQ(QApplication::exec(), 0) << "the loop went on after the window closed";
    bound.stop();
    EXPECT_FALSE(desktop->isVisible());
}

// The page takes every key it has the focus for, but Escape still goes back.
TEST_F(DesktopWebPageTest, EscapeGoesBackWhileThePageHasTheKeyboardFocus) {
    BrowserEngine* engine = openPage("static/agreement/sytk.html", false);
    ASSERT_TRUE(engine);
    ASSERT_TRUE(page_input::awaitInput(*engine, ""));
    QWidget* page = engine->view()->focusProxy();

    QTest::keyClick(page, Qt::Key_A); // an ordinary key stays the page's
    settle();
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 2u);
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return rootNavigation()->viewControllers().size() == 1; }));
}

// The whole app, its investing screens included.
class DesktopDocumentPageTest : public DesktopAppTest {
protected:
    void registerScenes() override { registerAppScenes(); }
};

// The whole of a long page on a screen under the navigation bar (an
// instruction text) can be scrolled into view: the page keeps to the part
// of the window under the bar, and its last line comes on screen.
TEST_F(DesktopDocumentPageTest, TheEndOfALongPageCanBeScrolledIntoView) {
    userModel->onUserLogin("13800000000", "c2VjcmV0"); // instruction texts are asked with a session
    ASSERT_TRUE(runUntil([&] { return userModel->isLogin(); }));
    std::string text;
    for (int line = 1; line <= 80; ++line) text += "<p>第" + std::to_string(line) + "条</p>";
    text += "<p id='last'>全文完</p>";
    sim->setReply("getProdectDescByLoanid",
                  {{"statusCode", 0}, {"content", text}, {"loanProjectDocList", nlohmann::json::array()}});
    auto screen = std::dynamic_pointer_cast<QVProjectInstructionController>(
        QVStoryboardLoader::loadViewController("invest", QVInvestDetailController::instructionScene));
    ASSERT_TRUE(screen);
    screen->setLoanId(1000);
    screen->setType(1);
    rootNavigation()->pushViewController(screen, true);
    const auto& web = screen->webView();
    ASSERT_TRUE(runUntil([&] { return web->request() && !web->isLoading(); }));
    BrowserEngine* engine = BrowserEngine::of(*web);
    ASSERT_TRUE(engine && runUntil([&] { return engine->view()->isVisible(); }));

    pageValue(*engine, "window.scrollTo(0, document.documentElement.scrollHeight)");
    const double bottom =
        pageValue(*engine, "document.getElementById('last').getBoundingClientRect().bottom").toDouble() *
        engine->view()->zoomFactor();
    EXPECT_GT(bottom, 0);
    EXPECT_LE(engine->view()->geometry().y() + bottom, desktop->height()) << "the last line is below the window";
}

// On the product detail, the amount hint over the keyboard hides the rows
// beneath it: no text shows through another.
TEST_F(DesktopDocumentPageTest, TheAmountHintIsReadableOverTheRows) {
    auto detail = std::dynamic_pointer_cast<QVInvestDetailController>(
        QVStoryboardLoader::loadViewController(QVStoryboardLoader::investDetail));
    ASSERT_TRUE(detail);
    detail->setLoanId(1000);
    rootNavigation()->pushViewController(detail, false);
    ASSERT_TRUE(runUntil([&] { return !detail->startAmount()->text().empty() && investModel->getLoanInfo(1000); }));
    ASSERT_TRUE(ui::InputDriver::tap(*detail->tfInvestAmount()));
    settle();
    ASSERT_FALSE(detail->hintView()->isHidden());
    EXPECT_EQ(TextOverlap::found(), std::vector<std::string>{});
}

} // namespace
} // namespace desktop::testing

