/*
 * Runs the whole-app screen fixture. makeStack resets the push client, the pattern-lock factory
 * and the share clients, then launches unless `launchesAtSetUp` was cleared. `launch` registers
 * the scenes before creating the delegate, then copies the app's transport, protocol, service,
 * models and window into the fixture and settles. TearDown runs the base teardown first, clears
 * the same shared state and the uncaught-exception handler, and releases the delegate last.
 */
#include "tests/support/app/AppTest.h"

#include "platform/sdk/PushClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPatternLockFactory.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"
#include "shell/share/QVShareManager.h"
#include "shell/QVShellScenes.h"

namespace screens {
namespace {

void resetShareClients() {
    QVShareManager::resetForTesting();
    sdk::WeChatClient::resetForTesting();
    sdk::QQClient::resetForTesting();
    sdk::WeiboClient::resetForTesting();
}

} // namespace

void AppTest::registerScenes() { registerShellScenes(); }

void AppTest::makeStack() {
    sdk::PushClient::shared().resetForTesting();
    QVPatternLockFactory::setFactory({});
    resetShareClients();
    if (launchesAtSetUp) launch();
}

void AppTest::launch() {
    // Scenes are registered before the delegate exists, so they are in place when the application
    // launches.
    registerScenes();
    app = QVAppDelegate::create();
    auto& application = ui::Application::shared();
    application.setDelegate(app);
    application.launch();
    transport = app->getTransport();
    protocol = app->getProtocol();
    service = app->getService();
    investModel = app->getInvestModel();
    userModel = app->getUserModel();
    configModel = app->getConfigModel();
    // A window held from before, unless it is the app's own, is hidden so only the app's window
    // shows.
    if (window && window != app->window()) window->setHidden(true);
    window = app->window();
    settle();
}

void AppTest::backgroundFor(double seconds) {
    ui::Application::shared().moveToBackground();
    advance(seconds);
    ui::Application::shared().returnToForeground();
    settle();
}

std::shared_ptr<ui::ViewController> AppTest::inFront() const {
    // Null when the top-most presented controller is not a navigation controller.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(app->topMostPresentedController());
    return nav ? nav->topViewController() : nullptr;
}

void AppTest::TearDown() {
    ScreenTest::TearDown();
    sdk::PushClient::shared().resetForTesting();
    QVPatternLockFactory::setFactory({});
    resetShareClients();
    ui::Application::setUncaughtExceptionHandler({});
    app.reset();
}

} // namespace screens
