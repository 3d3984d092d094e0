#include "PatternTest.h"

#include "shell/access/ILoginTypeScreen.h"
#include "shell/access/QVGestureView.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"

#include "core/foundation/QVSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/screens/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using Tags = std::vector<std::int64_t>;
using pattern_test::drawPattern;
using Stack = std::vector<std::shared_ptr<ui::ViewController>>;

constexpr const char* kPhone = "13800138000";
constexpr const char* kPassword = "c2VjcmV0"; // as stored: the cipher text
const Tags kRight{1, 2, 3, 6};
const Tags kWrong{7, 8, 9, 6};

// Stands in for the login screen under "login" / "login".
class LoginScreen : public ui::ViewController, public ILoginTypeScreen {
public:
    void setLoginType(std::int64_t type) override { loginType = type; }
    std::int64_t loginType = -1;
};

class PatternLockScreenTest : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui::Storyboard::registerViewController("login", "login", [] { return std::make_shared<LoginScreen>(); });
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
        appNav = show(std::make_shared<ui::NavigationController>(tabs));
    }

    // A logged-in user with the lock on and a stored pattern.
    void logIn(const Tags& pattern = kRight) {
        userModel->onUserLogin(kPhone, kPassword);
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        settle();
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(pattern));
    }

    std::shared_ptr<QVPatternLockController> makeLock(std::int64_t type) {
        auto lock = std::make_shared<QVPatternLockController>();
        lock->setPatternLockType(type);
        lock->setUserModel(userModel);
        return lock;
    }

    // As the app presents it on return: the root of a presented stack, at
    // the window.
    std::shared_ptr<QVPatternLockController> presentUnlock() {
        auto lock = makeLock(QVPatternLockController::typeUnlock);
        lock->setWindow(window);
        appNav->presentViewController(std::make_shared<ui::NavigationController>(lock), false);
        settle();
        return lock;
    }

    // As password management pushes it.
    std::shared_ptr<QVPatternLockController> pushVerify(std::int64_t type) {
        management = std::make_shared<ui::ViewController>();
        appNav->pushViewController(management, false);
        auto lock = makeLock(type);
        lock->setTitle(base::localized("str_title_patternLock_check"));
        appNav->pushViewController(lock, false);
        settle();
        return lock;
    }

    static void draw(const QVPatternLockController& lock, const Tags& tags) {
        drawPattern(*lock.vGesture(), tags);
        settle();
    }

    // The pattern stored for the test user, whoever is current now.
    static std::optional<std::string> storedPattern() {
        const auto current = QVSettings::getUserPhonenumber();
        QVSettings::saveUserPhonenumber(kPhone);
        auto pattern = QVSettings::getLockPassword();
        QVSettings::saveUserPhonenumber(current);
        return pattern;
    }

    static std::shared_ptr<LoginScreen> topLogin(const QVPatternLockController& lock) {
        auto nav = lock.navigationController();
        return nav ? std::dynamic_pointer_cast<LoginScreen>(nav->topViewController()) : nullptr;
    }

    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::NavigationController> appNav;
    std::shared_ptr<ui::ViewController> management;
};

TEST_F(PatternLockScreenTest, TheRightPatternActsByTheLockType) {
    // Type 0: logs in again with the stored phone number and password and
    // leaves; the window goes back to the normal level.
    logIn();
    const auto loginsBefore = sim->requests("login").size();
    auto unlock = presentUnlock();
    EXPECT_EQ(window->windowLevel(), ui::Window::levelAlert);
    EXPECT_TRUE(unlock->navigationController()->isNavigationBarHidden());
    draw(*unlock, kRight);
    ASSERT_TRUE(awaitRequests("login", loginsBefore + 1));
    EXPECT_EQ(sim->requests("login").back().params["loginname"], kPhone);
    EXPECT_EQ(sim->requests("login").back().params["password"], kPassword);
    EXPECT_FALSE(appNav->presentedViewController());
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal);

    // Type 1: on to a set-up that cannot be skipped and returns to the page.
    auto change = pushVerify(QVPatternLockController::typeVerifyBeforeChange);
    EXPECT_EQ(change->title(), base::localized("str_title_patternLock_check"));
    EXPECT_FALSE(appNav->isNavigationBarHidden());
    draw(*change, kRight);
    auto setUp = std::dynamic_pointer_cast<QVPatternSetController>(appNav->topViewController());
    ASSERT_TRUE(setUp);
    EXPECT_EQ(setUp->jumpType(), 4);
    EXPECT_FALSE(setUp->canJumpOver());
    appNav->popToRootViewController(false);
    settle();

    // Type 2: the lock goes off, the pattern is forgotten, back to the page.
    auto off = pushVerify(QVPatternLockController::typeVerifyBeforeSwitchOff);
    draw(*off, kRight);
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_EQ(QVSettings::getLockPassword(), "");
    EXPECT_EQ(appNav->topViewController(), management);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal) << "types 1 and 2 leave the level alone";
    EXPECT_TRUE(userModel->isLogin());
}

TEST_F(PatternLockScreenTest, FourWrongDrawingsOnlyFlashTheErrorAndTheFifthLogsOutAtOnce) {
    logIn();
    auto unlock = presentUnlock();
    for (int i = 1; i <= 4; ++i) {
        draw(*unlock, kWrong);
        EXPECT_EQ(unlock->vGesture()->lockStatus(), QVGestureView::lockStatusError);
        pattern_test::advance(0.3);
        EXPECT_EQ(unlock->vGesture()->lockStatus(), QVGestureView::lockStatusNormal);
        EXPECT_EQ(unlock->errorTimes(), 5 - i);
        EXPECT_FALSE(ui::AlertView::frontAlert());
    }
    EXPECT_TRUE(userModel->isLogin());
    EXPECT_TRUE(QVSettings::hasLockPassword());

    draw(*unlock, kWrong);
    EXPECT_FALSE(userModel->isLogin()) << "logged out before the alert is answered";
    EXPECT_FALSE(QVSettings::hasLockPassword());
    EXPECT_EQ(QVSettings::getUserPhonenumber(), std::nullopt);
    auto alert = ui::AlertView::frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), base::localized("hint_alert_patternLock_error"));
    EXPECT_FALSE(alert->message());
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), base::localized("str_confirm"));

    ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
    settle();
    auto login = topLogin(*unlock);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginType, 1);
    EXPECT_TRUE(login->navigationItem().hidesBackButton());
    EXPECT_FALSE(login->navigationItem().leftBarButtonItem());
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal) << "the login screen sits at the normal level";
    EXPECT_FALSE(unlock->navigationController()->isNavigationBarHidden());
    EXPECT_TRUE(appNav->presentedViewController()) << "the app stays covered";
}

TEST_F(PatternLockScreenTest, GoingToTheBackgroundWhileTheLastAlertIsUpLeavesNoSessionAndNoWayIn) {
    logIn();
    auto unlock = presentUnlock();
    for (int i = 0; i < 5; ++i) draw(*unlock, kWrong);
    ASSERT_TRUE(ui::AlertView::frontAlert());

    ui::Application::shared().moveToBackground();
    settle();
    EXPECT_FALSE(ui::AlertView::frontAlert()) << "the alert went without an answer";
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_FALSE(QVSettings::hasLockPassword());
    ui::Application::shared().returnToForeground();
    settle();

    // The lock stays shut: the right drawing of before counts for nothing,
    // and the alert to log in comes again.
    draw(*unlock, kRight);
    EXPECT_TRUE(appNav->presentedViewController());
    EXPECT_EQ(sim->requests("login").size(), 1u) << "no login from the lock";
    ASSERT_TRUE(ui::AlertView::frontAlert());
    ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
    settle();
    ASSERT_TRUE(topLogin(*unlock));
    EXPECT_EQ(topLogin(*unlock)->loginType, 1);
}

TEST_F(PatternLockScreenTest, NoDrawingMatchesAPatternThatIsEmptyOrTooShort) {
    struct Case {
        const char* name;
        std::string stored;
        Tags drawing;
    } const cases[] = {
        {"an empty drawing and the pattern cleared to empty", "", {}},
        {"a three-tile drawing equal to a stored three-tile code", "123", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVSettings::saveUserPhonenumber(kPhone);
        QVSettings::saveLockPassword(c.stored);
        auto unlock = presentUnlock();
        if (c.drawing.empty()) {
            ui::InputDriver::drag(*unlock->vGesture(), {{1, 1}, {2, 2}});
            settle();
        } else {
            draw(*unlock, c.drawing);
        }
        EXPECT_EQ(unlock->errorTimes(), 4) << "counted as wrong";
        EXPECT_TRUE(appNav->presentedViewController()) << "still locked";
        EXPECT_TRUE(sim->requests("login").empty());
        appNav->dismissViewController(false);
        settle();
    }
}

TEST_F(PatternLockScreenTest, ForgotPatternAndSwitchAccountLogOutBeforeTheLogin) {
    logIn();
    auto unlock = presentUnlock();
    ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->switchAccountButton(), {170, 10}));
    settle();
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_EQ(storedPattern(), "1236") << "switching keeps the stored pattern";
    auto login = topLogin(*unlock);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginType, 2);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal);

    // Back to the lock: at the alert level again, the bar hidden again.
    unlock->navigationController()->popViewController(false);
    settle();
    EXPECT_EQ(window->windowLevel(), ui::Window::levelAlert);
    EXPECT_TRUE(unlock->navigationController()->isNavigationBarHidden());

    appNav->dismissViewController(false);
    settle();
    logIn();
    unlock = presentUnlock();
    // On its text, left-aligned (the switch button overlaps its right half).
    ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->forgetButton(), {30, 10}));
    settle();
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_EQ(storedPattern(), "") << "the pattern is cleared";
    login = topLogin(*unlock);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginType, 1);
    EXPECT_TRUE(login->navigationItem().hidesBackButton());
}

TEST_F(PatternLockScreenTest, ThePhoneLabelMasksTheMiddleOfTheNumber) {
    struct Case {
        std::string stored;
        std::string shown;
    } const cases[] = {
        {"13800138000", "138****8000"},
        {"1380013", "138****"},
        {"138001", "******"},
        {"张三", "**"},
        {"\xF0\x9F\x98\x80" "abcdefg", "\xF0\x9F\x98\x80" "a****fg"}, // a character of two UTF-16 units first
    };
    for (const auto& c : cases) EXPECT_EQ(QVPatternLockController::maskedPhoneNumber(c.stored), c.shown) << c.stored;

    QVSettings::saveUserPhonenumber(kPhone);
    auto unlock = presentUnlock();
    EXPECT_EQ(unlock->lbPhoneNumber()->text(), "138****8000");
    appNav->dismissViewController(false);
    settle();
    QVSettings::saveUserPhonenumber("");
    EXPECT_EQ(presentUnlock()->lbPhoneNumber()->text(), "") << "no number, nothing shown";
}

TEST_F(PatternLockScreenTest, LayoutFollowsTheScreenSize) {
    auto unlock = presentUnlock();
    EXPECT_EQ(unlock->vGesture()->frame(), (ui::Rect{52.5, 181, 270, 270}));
    EXPECT_EQ(unlock->ivPortrait()->frame(), (ui::Rect{152.5, 667.0 / 6 - 12 - 35, 70, 70}));
    EXPECT_EQ(unlock->ivPortrait()->layer().cornerRadius(), 35);
    EXPECT_EQ(unlock->lbPhoneNumber()->frame().size, (ui::Size{375, 14}));
    EXPECT_EQ(unlock->forgetButton()->frame(), (ui::Rect{52.5, 618, 187.5, 20}));
    EXPECT_EQ(unlock->switchAccountButton()->frame(), (ui::Rect{135, 618, 187.5, 20}));
    EXPECT_EQ(unlock->forgetButton()->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::left);
    EXPECT_EQ(unlock->switchAccountButton()->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::right);
}

} // namespace
