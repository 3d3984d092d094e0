/*
 * Logs in through the desktop window as a person would: it opens the account tab, takes the login
 * controller from the presented navigation flow, clicks and types into the phone and password
 * fields, and clicks the login button. It then checks that the user model is logged in and that
 * the simulator received one login request with the typed phone number and the password encoded by
 * desWithKey.
 */
#include "DesktopAppFixture.h"

#include "core/foundation/NSStringExt.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVTextField.h"

namespace desktop::testing {
namespace {

using DesktopLoginTest = DesktopAppTest;

TEST_F(DesktopLoginTest, TypingIntoTheLoginFieldsReachesThemAndTheServer) {
    ui::ControllerDriver::tapTab(*mainController(), QVMainController::kAccountTab);
    settle();
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(rootNavigation()->presentedViewController());
    ASSERT_TRUE(flow);
    auto login = std::dynamic_pointer_cast<QVLoginController>(flow->topViewController());
    ASSERT_TRUE(login);
    // Waits until the window has painted at least once before clicking on it.
    ASSERT_TRUE(runQtUntil([&] { return desktop->framesPainted() > 0; }));

    click(*login->phoneNum());
    ASSERT_TRUE(login->phoneNum()->isEditing());
    QTest::keySequence(desktop.get(), QKeySequence::SelectAll);
    // Select-all followed by a backspace clears any text the field started with.
    QTest::keyClick(desktop.get(), Qt::Key_Backspace); // whatever the field started with
    QTest::keyClicks(desktop.get(), "13800138000");
    click(*login->passWord());
    ASSERT_TRUE(login->passWord()->isEditing());
    QTest::keyClicks(desktop.get(), "abc12345");
    settle();
    EXPECT_EQ(login->phoneNum()->text(), "13800138000");
    EXPECT_EQ(login->passWord()->text(), "abc12345");
    ASSERT_TRUE(login->loginButton()->isEnabled());

    click(*login->loginButton());
    ASSERT_TRUE(runUntil([&] { return userModel->isLogin(); }));
    const auto requests = sim->requests("login");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params["loginname"], "13800138000");
    // The server receives the password encoded by desWithKey, not as typed. The fallback is an
    // empty string when encoding gives no value.
    EXPECT_EQ(requests[0].params["password"], NSStringExt::desWithKey("abc12345").value_or(""));
}

} // namespace
} // namespace desktop::testing
