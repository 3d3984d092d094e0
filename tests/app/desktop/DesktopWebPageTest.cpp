#include "DesktopAppFixture.h"

#include "core/transport/QVUrlManager.h"
#include "platform/ui/WebView.h"
#include "shell/QVNavigationController.h"
#include "shell/QVWebViewController.h"

#include <QApplication>
#include <QTimer>

namespace desktop::testing {
namespace {

using DesktopWebPageTest = DesktopAppTest;

TEST_F(DesktopWebPageTest, ThePlatformsPageLoadsAndItsSuccessLinkClosesTheScreen) {
    auto screen = QVWebViewController::load();
    screen->setUrl(QVUrlManager::getBaseUrl() + "start-recharge?transAmt=100.00");
    rootNavigation()->pushViewController(screen, true);
    const auto& web = screen->webview();
    ASSERT_TRUE(runUntil([&] { return web->request() && !web->isLoading(); })) << "the pre-check let it load";
    BrowserEngine* engine = BrowserEngine::of(*web);
    ASSERT_TRUE(engine);
    EXPECT_EQ(pageValue(*engine, "document.title").toString().toStdString(), "充值");
    EXPECT_TRUE(pageValue(*engine, "document.body.innerText").toString().contains("100.00"));
    ASSERT_TRUE(runUntil([&] { return engine->view()->isVisible(); }));

    ASSERT_TRUE(clickElement(*engine, "success"));
    ASSERT_TRUE(runUntil([&] { return rootNavigation()->viewControllers().size() == 1; }));
    EXPECT_EQ(toastText(), "充值成功");
    EXPECT_EQ(web->request()->url, QVUrlManager::getBaseUrl() + "start-recharge?transAmt=100.00")
        << "the outcome address was never loaded";
}

// Closing the window ends Qt's loop, with a web page on screen (its
// engine's widgets and windows still about) as with none.
TEST_F(DesktopWebPageTest, ClosingTheWindowEndsTheProgramsLoop) {
    auto screen = QVWebViewController::load();
    screen->setUrl(QVUrlManager::getBaseUrl() + "static/agreement/sytk.html");
    rootNavigation()->pushViewController(screen, true);
    const auto& web = screen->webview();
    ASSERT_TRUE(runUntil([&] { return web->request() && !web->isLoading(); }));
    BrowserEngine* engine = BrowserEngine::of(*web);
    ASSERT_TRUE(engine);
    ASSERT_TRUE(runUntil([&] { return engine->view()->isVisible(); }));

    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, desktop.get(), [this] { desktop->close(); });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    close.start(0);
    bound.start(10000);
    EXPECT_EQ(QApplication::exec(), 0) << "the loop went on after the window closed";
    bound.stop();
    EXPECT_FALSE(desktop->isVisible());
}

// The page takes every key it has the focus for, but Escape still goes back.
TEST_F(DesktopWebPageTest, EscapeGoesBackWhileThePageHasTheKeyboardFocus) {
    auto screen = QVWebViewController::load();
    screen->setUrl(QVUrlManager::getBaseUrl() + "static/agreement/sytk.html");
    rootNavigation()->pushViewController(screen, false);
    const auto& web = screen->webview();
    ASSERT_TRUE(runUntil([&] { return web->request() && !web->isLoading(); }));
    BrowserEngine* engine = BrowserEngine::of(*web);
    ASSERT_TRUE(engine);
    ASSERT_TRUE(runUntil([&] { return engine->view()->isVisible() && engine->view()->focusProxy(); }));
    QWidget* page = engine->view()->focusProxy();

    QTest::keyClick(page, Qt::Key_A); // an ordinary key stays the page's
    settle();
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 2u);
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return rootNavigation()->viewControllers().size() == 1; }));
}

} // namespace
} // namespace desktop::testing

