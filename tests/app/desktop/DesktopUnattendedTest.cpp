#include "DesktopAppFixture.h"

#include "app/desktop/AppLifeCycle.h"
#include "core/foundation/QVSettings.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControllerDriver.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVPatternLockController.h"

namespace desktop::testing {
namespace {

using DesktopUnattendedTest = DesktopAppTest;

// A window that lost the focus and is left alone: once the delay from the
// focus loss has passed, the window paints the unlock screen (or, without
// a pattern, the logged-out home tab) before anyone comes back to it.
TEST_F(DesktopUnattendedTest, AWindowLeftWithoutTheFocusLocksWhenTheDelayPasses) {
    for (const bool pattern : {true, false}) {
        SCOPED_TRACE(pattern ? "pattern" : "no pattern");
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(runUntil([&] { return userModel->isLogin(); }));
        QVSettings::switchPatternLock(true);
        if (pattern) QVSettings::saveLockPassword("0125");
        else QVSettings::removeLockPassword();
        ui::ControllerDriver::tapTab(*mainController(), QVMainController::kMoreTab);
        ASSERT_TRUE(runUntil([&] { return desktop->framesPainted() > 0; }));

        AppLifeCycle::follow(false, false); // another window took the focus
        advance(299);
        ASSERT_TRUE(runUntil([] { return true; }));
        EXPECT_FALSE(inFront<QVPatternLockController>());
        EXPECT_TRUE(userModel->isLogin());
        const auto frames = desktop->framesPainted();

        advance(1);
        ASSERT_TRUE(runUntil([&] { return desktop->framesPainted() > frames; }));
        EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::inactive);
        EXPECT_EQ(inFront<QVPatternLockController>() != nullptr, pattern);
        EXPECT_EQ(userModel->isLogin(), pattern);
        EXPECT_EQ(mainController()->selectedIndex(), pattern ? QVMainController::kMoreTab : QVMainController::kHomeTab);

        AppLifeCycle::follow(false, true);
        settle();
        if (userModel->isLogin()) userModel->logout();
        settle();
    }
}

} // namespace
} // namespace desktop::testing
