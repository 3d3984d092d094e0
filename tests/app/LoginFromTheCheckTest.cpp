// The login screen that the pattern check (before a change of pattern, or
// before the lock is switched off) opens over a logged-in user leads where
// the unlock screen's does: another person goes on to the set-up, a refused
// login keeps the form with its reason, whichever way the check opened it.
#include "tests/app/NextUserTest.h"

#include "platform/ui/Switch.h"
#include "shell/access/QVPasswordManageController.h"
#include "tests/shell/access/PatternTest.h"

namespace {

using namespace two_users;

const std::vector<std::int64_t> kWrongPattern{7, 8, 9, 6};

class LoginFromTheCheckTest : public NextUserTest {
protected:
    // The first user logged in with his pattern, 密码管理 opened from the
    // "more" tab, and the check in front: before a switch-off when
    // `switchOff`, else before a change of pattern.
    void openCheck(bool switchOff) {
        logInFirstUser();
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kFirstUsersPattern));
        selectTab(QVMainController::kMoreTab);
        ASSERT_TRUE(ui::ScrollDriver::tapRow(*morePage()->tableView(),
                                             QVMoreController::indexPathOf(QVMoreController::rowPassword)));
        settle();
        auto manage = std::dynamic_pointer_cast<QVPasswordManageController>(topOfStack());
        ASSERT_TRUE(manage);
        if (switchOff) {
            tap(*manage->patternSwitch());
        } else {
            tap(*manage->modifyView());
        }
        check = std::dynamic_pointer_cast<QVPatternLockController>(topOfStack());
        ASSERT_TRUE(check);
    }

public:
    // The ways from the check to the login screen, as a person takes them.
    void tapSwitchAccount() {
        ASSERT_TRUE(ui::InputDriver::tapAt(*check->switchAccountButton(), {170, 10}));
        settle();
    }
    // Two taps within a quarter of a second: the login flow of the first
    // still slides in, taking no touches, when the second reaches the button.
    void tapSwitchAccountTwice() {
        ASSERT_TRUE(ui::InputDriver::tapAt(*check->switchAccountButton(), {170, 10}));
        advance(0.2);
        ASSERT_TRUE(ui::InputDriver::tapAt(*check->switchAccountButton(), {170, 10}));
        settle();
    }
    void tapForgetPattern() {
        ASSERT_TRUE(ui::InputDriver::tapAt(*check->forgetButton(), {30, 10}));
        settle();
    }
    void drawWrongFiveTimes() {
        for (int i = 0; i < 5; ++i) {
            pattern_test::drawPattern(*check->vGesture(), kWrongPattern);
            settle();
            advance(1);
        }
        ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
        settle();
    }

protected:
    std::shared_ptr<QVPatternLockController> check;
};

struct CheckWay {
    const char* name;
    bool switchOff;
    void (LoginFromTheCheckTest::*toLogin)();
};
void PrintTo(const CheckWay& way, std::ostream* os) { *os << way.name; }

class LoginFromTheCheckWayTest : public LoginFromTheCheckTest, public ::testing::WithParamInterface<CheckWay> {
protected:
    // The login screen the way leads to, in front.
    std::shared_ptr<QVLoginController> loginFromTheCheck() {
        openCheck(GetParam().switchOff);
        if (HasFatalFailure()) return nullptr;
        (this->*GetParam().toLogin)();
        return inFront<QVLoginController>();
    }
};

// Another person, with no pattern yet, goes on to the set-up after his
// login; skipped, he is on his account tab with his lock off, never on with
// no pattern of his own.
TEST_P(LoginFromTheCheckWayTest, AnotherPersonGoesOnToTheSetUp) {
    auto login = loginFromTheCheck();
    ASSERT_TRUE(login);
    sendLogin(*login, kNext);
    awaitAccountOf(kNext);
    auto setUp = inFront<QVPatternSetController>();
    ASSERT_TRUE(setUp) << "the set-up follows his login";
    EXPECT_TRUE(setUp->canJumpOver());

    skipPatternSetUp();
    EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr);
    EXPECT_EQ(ui::ControllerDriver::navigationStack(*rootNavigation()).size(), 1u);
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kAccountTab);
    EXPECT_EQ(userModel->getAccountInfo()->phoneNumber, kNext.phone);
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_FALSE(QVSettings::shouldShowPatternLockSettingView());
}

// A refused login keeps the form in front with the platform's reason; the
// person tries again and gets in.
TEST_P(LoginFromTheCheckWayTest, ARefusedLoginKeepsTheFormWithItsReason) {
    auto login = loginFromTheCheck();
    ASSERT_TRUE(login);
    sendRefusedLogin(*login, kNext, "密码错误");
    EXPECT_EQ(toastText(), "密码错误");
    ASSERT_EQ(inFront<QVLoginController>(), login) << "the form stays";
    EXPECT_EQ(login->phoneNum()->text(), kNext.phone);
    EXPECT_FALSE(userModel->isLogin());

    sendLogin(*login, kNext);
    awaitAccountOf(kNext);
    EXPECT_TRUE(inFront<QVPatternSetController>());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LoginFromTheCheckWayTest,
    ::testing::Values(CheckWay{"SwitchAccountBeforeAChange", false, &LoginFromTheCheckTest::tapSwitchAccount},
                      CheckWay{"SwitchAccountBeforeASwitchOff", true, &LoginFromTheCheckTest::tapSwitchAccount},
                      CheckWay{"SwitchAccountTappedTwice", false, &LoginFromTheCheckTest::tapSwitchAccountTwice},
                      CheckWay{"ForgottenPattern", false, &LoginFromTheCheckTest::tapForgetPattern},
                      CheckWay{"FiveWrongDrawings", true, &LoginFromTheCheckTest::drawWrongFiveTimes}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching the account ends nothing: back from its login screen the check
// is in front again, the user still logged in, and his pattern passes it.
TEST_F(LoginFromTheCheckTest, BackFromTheSwitchOfAccountTheCheckStillPasses) {
    openCheck(false);
    tapSwitchAccount();
    auto login = inFront<QVLoginController>();
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->navigationItem().leftBarButtonItem()) << "a way back";
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*login->navigationItem().leftBarButtonItem()));
    settle();
    EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr);
    EXPECT_EQ(topOfStack(), check);
    EXPECT_TRUE(userModel->isLogin());

    pattern_test::drawPattern(*check->vGesture(), kFirstUsersPattern);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPatternSetController>(topOfStack())) << "on to the new pattern";
}

// The owner's own login from the switch of account passes the check: after
// the set-up that follows (skipped here) 密码管理 is in front, showing the
// lock as the set-up left it. Tapped twice, the second tap opens nothing
// more and the check still leaves.
class OwnersSwitchTest : public LoginFromTheCheckWayTest {};

TEST_P(OwnersSwitchTest, HisLoginPassesTheCheck) {
    auto login = loginFromTheCheck();
    ASSERT_TRUE(login);
    PostRecorder answered{std::string(QVNotificationName::user_login)};
    sendLogin(*login, kFirst);
    ASSERT_TRUE(await([&] { return answered.count() == 1; }));
    settle();
    ASSERT_TRUE(inFront<QVPatternSetController>());
    skipPatternSetUp();
    EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr);
    auto manage = std::dynamic_pointer_cast<QVPasswordManageController>(topOfStack());
    ASSERT_TRUE(manage) << "the check went";
    EXPECT_FALSE(manage->patternSwitch()->isOn());
    EXPECT_TRUE(userModel->isLogin());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, OwnersSwitchTest,
    ::testing::Values(CheckWay{"OneBeforeASwitchOff", true, &LoginFromTheCheckTest::tapSwitchAccount},
                      CheckWay{"TwoBeforeASwitchOff", true, &LoginFromTheCheckTest::tapSwitchAccountTwice},
                      CheckWay{"TwoBeforeAChange", false, &LoginFromTheCheckTest::tapSwitchAccountTwice}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
