#include "PatternTest.h"

#include "AccessAppTest.h"
#include "shell/access/QVGestureView.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/access/QVTextField.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/Window.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPatternLockFactory.h"
#include "shell/QVPresentations.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

namespace {

using Tags = std::vector<std::int64_t>;
using pattern_test::drawPattern;
using Stack = std::vector<std::shared_ptr<ui::ViewController>>;

constexpr const char* kStoredPhone = "13800138000";
constexpr const char* kStoredCipher = "c2VjcmV0"; // as stored: the cipher text
const Tags kRight{1, 2, 3, 6};
const Tags kWrong{7, 8, 9, 6};

// The login screen: what the app registers under "login" / "login".
using LoginScreen = QVLoginController;

class PatternLockScreenTest : public access_test::AccessAppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        appNav = rootNavigation();
    }

    // A logged-in user with the lock on and a stored pattern.
    void logIn(const Tags& pattern = kRight) {
        userModel->onUserLogin(kStoredPhone, kStoredCipher);
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        settle();
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(pattern));
    }

    std::shared_ptr<QVPatternLockController> makeLock(std::int64_t type) {
        auto lock = std::make_shared<QVPatternLockController>();
        lock->setPatternLockType(type);
        return lock;
    }

    // As the app presents it on return: made by the access layer's maker,
    // the root of a presented stack.
    std::shared_ptr<QVPatternLockController> presentUnlock() {
        auto lock = std::dynamic_pointer_cast<QVPatternLockController>(QVPatternLockFactory::makeUnlockController(window));
        EXPECT_TRUE(lock);
        if (!lock) return nullptr;
        appNav->presentViewController(std::make_shared<QVNavigationController>(lock), false);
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
        QVSettings::saveUserPhonenumber(kStoredPhone);
        auto pattern = QVSettings::getLockPassword();
        QVSettings::saveUserPhonenumber(current);
        return pattern;
    }

    static std::shared_ptr<LoginScreen> topLogin(const QVPatternLockController& lock) {
        auto nav = lock.navigationController();
        return nav ? std::dynamic_pointer_cast<LoginScreen>(nav->topViewController()) : nullptr;
    }

    static void typeLogin(QVLoginController& login, const std::string& name) {
        ui::InputDriver::clearText(*login.phoneNum());
        ui::InputDriver::typeText(*login.phoneNum(), name);
        ui::InputDriver::typeText(*login.passWord(), "demo2016");
        ASSERT_TRUE(ui::InputDriver::tap(*login.loginButton()));
    }

    std::shared_ptr<QVNavigationController> appNav;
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
    EXPECT_EQ(sim->requests("login").back().params["loginname"], kStoredPhone);
    EXPECT_EQ(sim->requests("login").back().params["password"], kStoredCipher);
    // The lock leaves once the login is answered.
    ASSERT_TRUE(await([&] { return !unlock->isLoggingIn(); }));
    settle();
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
    EXPECT_FALSE(appNav->presentedViewController()) << "the logout took the app back to the tab shell";
    auto alert = ui::AlertView::frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), base::localized("hint_alert_patternLock_error"));
    EXPECT_FALSE(alert->message());
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), base::localized("str_confirm"));

    ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
    settle();
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(appNav->presentedViewController());
    ASSERT_TRUE(flow) << "the login flow over the home tab";
    auto login = std::dynamic_pointer_cast<LoginScreen>(flow->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginType(), 0);
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kHomeTab);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal) << "the login screen sits at the normal level";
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
    advance(300);
    ui::Application::shared().returnToForeground();
    settle();

    // No pattern and no session: the home tab, and no lock for nobody.
    EXPECT_FALSE(appNav->presentedViewController());
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kHomeTab);
    EXPECT_EQ(sim->requests("login").size(), 1u) << "no login from the lock";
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
        QVSettings::saveUserPhonenumber(kStoredPhone);
        QVSettings::saveLockTriesLeft(QVSettings::kLockTries);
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

// Switching the account ends nothing: back on the unlock screen the right
// pattern still unlocks. Only a login sent for another user ends the
// session, and the login screen it is sent from stays in front.
TEST_F(PatternLockScreenTest, SwitchAccountEndsNothingUntilAnotherLoginIsSent) {
    logIn();
    auto unlock = presentUnlock();
    ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->switchAccountButton(), {170, 10}));
    settle();
    EXPECT_TRUE(userModel->isLogin());
    EXPECT_EQ(QVSettings::getUserPhonenumber(), kStoredPhone);
    auto login = topLogin(*unlock);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginType(), 2);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal);

    // Back to the lock: at the alert level again, the bar hidden again, and
    // the right pattern unlocks.
    ASSERT_TRUE(login->navigationItem().leftBarButtonItem());
    login->navigationItem().leftBarButtonItem()->trigger();
    settle();
    login = nullptr; // gone with its pop, as in the app
    EXPECT_EQ(unlock->navigationController()->topViewController(), unlock);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelAlert);
    EXPECT_TRUE(unlock->navigationController()->isNavigationBarHidden());
    // The login's reply is awaited, not only its request: one still on its
    // way would land in the middle of the steps below.
    int loginReplies = 0;
    auto listener = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(listener, std::string(QVNotificationName::user_login),
                                                          [&](const base::Notification&) { ++loginReplies; });
    const auto logins = sim->requests("login").size();
    draw(*unlock, kRight);
    ASSERT_TRUE(awaitRequests("login", logins + 1));
    ASSERT_TRUE(await([&] { return loginReplies == 1; }));
    settle();
    EXPECT_EQ(sim->requests("login").back().params["loginname"], kStoredPhone);
    EXPECT_FALSE(appNav->presentedViewController());
    EXPECT_EQ(unlock->errorTimes(), QVSettings::kLockTries);

    // Another user sends a login from the switch: the first one's session
    // ends with every flow of his, and the login screen stays in front for
    // the next, straight over the tab shell.
    std::weak_ptr<ui::ViewController> underneath = QVPresentations::presentCharge(*mainController());
    ASSERT_FALSE(underneath.expired());
    settle();
    backgroundFor(300);
    unlock = inFront<QVPatternLockController>();
    ASSERT_TRUE(unlock);
    ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->switchAccountButton(), {170, 10}));
    settle();
    login = topLogin(*unlock);
    ASSERT_TRUE(login);
    ui::InputDriver::typeText(*login->phoneNum(), "13900139000");
    ui::InputDriver::typeText(*login->passWord(), "demo2016");
    ASSERT_TRUE(ui::InputDriver::tap(*login->loginButton()));
    EXPECT_FALSE(userModel->isLogin()) << "the first user's session ended before the login went";
    EXPECT_EQ(topLogin(*unlock), login);
    EXPECT_EQ(appNav->presentedViewController(), unlock->navigationController());
    settle();
    EXPECT_TRUE(underneath.expired()) << "the first user's recharge went with him";
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();
    EXPECT_EQ(QVSettings::getUserPhonenumber(), "13900139000");
    EXPECT_EQ(storedPattern(), "1236") << "the first user's pattern stays his";
}

// The check before a change of pattern and before the lock is switched off
// keeps the navigation bar, and still has "忘记手势密码" and "切换账号" at
// the bottom of the screen, where the unlock screen has them: a person taps
// them there.
TEST_F(PatternLockScreenTest, TheChecksButtonsAreAtTheBottomOfTheScreenAsOnTheUnlockScreen) {
    for (const std::int64_t type : {QVPatternLockController::typeVerifyBeforeChange,
                                    QVPatternLockController::typeVerifyBeforeSwitchOff}) {
        SCOPED_TRACE(type);
        logIn();
        auto lock = pushVerify(type);
        EXPECT_EQ(ui::ShownViews::onScreen(*lock->forgetButton()), (ui::Rect{52.5, 618, 187.5, 20}));
        EXPECT_EQ(ui::ShownViews::onScreen(*lock->switchAccountButton()), (ui::Rect{135, 618, 187.5, 20}));

        EXPECT_EQ(ui::InputDriver::tapScreen({305, 628}), lock->switchAccountButton());
        settle();
        auto login = inFront<LoginScreen>();
        ASSERT_TRUE(login);
        EXPECT_EQ(login->loginType(), 2);
        appNav->dismissViewController(false);
        settle();

        EXPECT_EQ(ui::InputDriver::tapScreen({82.5, 628}), lock->forgetButton());
        settle();
        EXPECT_EQ(storedPattern(), "") << "the forgotten pattern is cleared";
        appNav->dismissViewController(false);
        appNav->popToRootViewController(false);
        settle();
    }
}

// Forgetting the pattern clears it, logs out to the home tab and opens the
// login flow.
TEST_F(PatternLockScreenTest, ForgotPatternLogsOutToTheHomeTabAndOpensTheLogin) {
    logIn();
    mainController()->setSelectedIndex(QVMainController::kMoreTab);
    auto unlock = presentUnlock();
    // On its text, left-aligned (the switch button overlaps its right half).
    ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->forgetButton(), {30, 10}));
    settle();
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_EQ(storedPattern(), "") << "the pattern is cleared";
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kHomeTab);
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(appNav->presentedViewController());
    ASSERT_TRUE(flow);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginScreen>(flow->topViewController()));
    EXPECT_FALSE(flow->presentedViewController());
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal);
}

// The wrong drawings left are the user's, not the screen's: a new unlock
// screen (a restart) goes on from them, and the right pattern gives them
// back.
TEST_F(PatternLockScreenTest, TheTriesLeftOutliveTheUnlockScreen) {
    logIn();
    auto unlock = presentUnlock();
    for (int i = 0; i < 4; ++i) draw(*unlock, kWrong);
    appNav->dismissViewController(false); // the app is killed
    settle();
    unlock = presentUnlock();
    EXPECT_EQ(unlock->errorTimes(), 1);
    draw(*unlock, kWrong);
    EXPECT_FALSE(userModel->isLogin()) << "the fifth wrong drawing in all logs out";
    EXPECT_FALSE(QVSettings::hasLockPassword());
    ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
    settle();
    appNav->dismissViewController(false);
    settle();

    logIn();
    unlock = presentUnlock();
    EXPECT_EQ(unlock->errorTimes(), QVSettings::kLockTries) << "a new pattern, all tries";
    for (int i = 0; i < 3; ++i) draw(*unlock, kWrong);
    draw(*unlock, kRight);
    settle();
    unlock = presentUnlock();
    EXPECT_EQ(unlock->errorTimes(), QVSettings::kLockTries) << "the right pattern gives them back";
}

TEST_F(PatternLockScreenTest, BackFromTheBackgroundTheLockCoversWhateverIsOnScreenAtTheAlertLevel) {
    logIn();
    auto flow = std::make_shared<QVNavigationController>(std::make_shared<ui::ViewController>());
    appNav->presentViewController(flow, false);
    settle();

    backgroundFor(299);
    EXPECT_FALSE(flow->presentedViewController()) << "not before 300 s";

    backgroundFor(300);
    auto lockFlow = std::dynamic_pointer_cast<ui::NavigationController>(flow->presentedViewController());
    ASSERT_TRUE(lockFlow) << "presented from the top-most presented screen";
    auto unlock = std::dynamic_pointer_cast<QVPatternLockController>(lockFlow->topViewController());
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->patternLockType(), QVPatternLockController::typeUnlock);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelAlert);
    EXPECT_TRUE(lockFlow->isNavigationBarHidden());

    draw(*unlock, kRight);
    ASSERT_TRUE(await([&] { return !unlock->isLoggingIn(); }));
    settle();
    EXPECT_FALSE(flow->presentedViewController());
    EXPECT_EQ(appNav->presentedViewController(), flow) << "the screen underneath stays";
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal);
}

// Back after the delay, the unlock screen comes over whatever is in front,
// also over a screen pushed on the flow of an earlier unlock screen: the
// skippable set-up after a login from "switch account" does not outlast
// the delay.
TEST_F(PatternLockScreenTest, BackAfterTheDelayTheUnlockScreenComesOverWhateverIsInFront) {
    logIn();
    backgroundFor(300);
    auto unlock = inFront<QVPatternLockController>();
    ASSERT_TRUE(unlock);
    ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->switchAccountButton(), {170, 10}));
    settle();
    auto login = inFront<LoginScreen>();
    ASSERT_TRUE(login);
    typeLogin(*login, kStoredPhone);
    // The held user's own login: his session stays while it goes.
    ASSERT_TRUE(await([&] { return inFront<QVPatternSetController>() != nullptr; }));
    settle();
    auto setUp = inFront<QVPatternSetController>();
    ASSERT_TRUE(setUp);
    ASSERT_TRUE(setUp->canJumpOver());

    backgroundFor(600);
    auto again = inFront<QVPatternLockController>();
    ASSERT_TRUE(again) << "the set-up and its skip are behind the unlock screen";
    EXPECT_NE(again, unlock);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelAlert);

    // Asking already: a second return shows no second one.
    backgroundFor(300);
    EXPECT_EQ(inFront<QVPatternLockController>(), again);
}

// A flow that closes itself on success closes only itself: a login that
// succeeds after the return leaves the unlock screen in front.
TEST_F(PatternLockScreenTest, ALoginThatSucceedsUnderTheUnlockScreenLeavesItInFront) {
    logIn();
    userModel->logout();
    settle();
    QVSettings::saveUserPhonenumber(kStoredPhone); // as at a cold start: a user and his pattern, no session
    auto login = std::dynamic_pointer_cast<LoginScreen>(
        std::dynamic_pointer_cast<ui::NavigationController>(QVPresentations::presentLogin(*mainController()))
            ->topViewController());
    ASSERT_TRUE(login);
    settle();
    // The reply is held until the app is back with the unlock screen.
    auto gate = std::make_shared<sim::ReplyGate>();
    sim->setHandler("login", [gate](const sim::RecordedRequest&) {
        gate->wait();
        return sim::SimHarness::demoFixture("login");
    });
    const auto loginsBefore = sim->requests("login").size();
    typeLogin(*login, kStoredPhone);
    ASSERT_TRUE(awaitRequests("login", loginsBefore + 1));
    backgroundFor(300);
    ASSERT_TRUE(inFront<QVPatternLockController>());
    ASSERT_FALSE(userModel->isLogin()) << "the login is still held";
    gate->open();
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();
    EXPECT_TRUE(inFront<QVPatternLockController>()) << "the login's success did not remove the lock";
    EXPECT_EQ(window->windowLevel(), ui::Window::levelAlert);
}

// A kick-out while the unlock screen is up: the tab shell with the home tab,
// every flow gone, and the login flow in front.
TEST_F(PatternLockScreenTest, AKickOutUnderTheUnlockScreenEndsInTheHomeTabWithTheLogin) {
    logIn();
    mainController()->setSelectedIndex(QVMainController::kMoreTab);
    backgroundFor(300);
    ASSERT_TRUE(inFront<QVPatternLockController>());
    sim->queueReply("getUnReadMessageCount", {{"statusCode", -11}});
    userModel->queryUnreadMessageCount();
    ASSERT_TRUE(await([&] { return !userModel->isLogin(); }));
    settle();
    EXPECT_FALSE(inFront<QVPatternLockController>());
    ASSERT_TRUE(inFront<LoginScreen>());
    ASSERT_TRUE(appNav->presentedViewController());
    EXPECT_EQ(appNav->presentedViewController()->presentedViewController(), nullptr);
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kHomeTab);
    EXPECT_EQ(window->windowLevel(), ui::Window::levelNormal);
}

// A set-up that a logout leaves behind stores nothing and switches nothing:
// the 300-s logout takes it away, and no unlock screen for nobody follows.
TEST_F(PatternLockScreenTest, NoPatternIsStoredWithoutAUser) {
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(QVPresentations::presentLogin(*mainController()));
    ASSERT_TRUE(flow);
    settle();
    auto login = std::dynamic_pointer_cast<LoginScreen>(flow->topViewController());
    typeLogin(*login, kStoredPhone);
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();
    std::shared_ptr<QVPatternSetController> setUp =
        std::dynamic_pointer_cast<QVPatternSetController>(flow->topViewController());
    ASSERT_TRUE(setUp) << "the lock is on and no pattern is stored";

    backgroundFor(300);
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_FALSE(appNav->presentedViewController()) << "the set-up went with the user";

    // A set-up on screen without a user keeps nothing, were it drawn on.
    auto leftOver = std::make_shared<QVPatternSetController>();
    leftOver->setJumpType(3);
    appNav->presentViewController(std::make_shared<QVNavigationController>(leftOver), false);
    settle();
    for (int i = 0; i < 2; ++i) {
        drawPattern(*leftOver->vGesture(), kRight);
        settle();
    }
    EXPECT_FALSE(QVSettings::hasLockPassword());
    EXPECT_FALSE(appNav->presentedViewController()) << "it leaves instead";
    EXPECT_EQ(keychain->items().count("LOCK_(null)"), 0u);
    backgroundFor(300);
    EXPECT_FALSE(inFront<QVPatternLockController>());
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

    QVSettings::saveUserPhonenumber(kStoredPhone);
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
    ASSERT_TRUE(unlock->ivPortrait()->image());
    EXPECT_EQ(unlock->ivPortrait()->image()->size(), (ui::Size{70, 70}));
    EXPECT_EQ(unlock->lbPhoneNumber()->frame().size, (ui::Size{375, 14}));
    EXPECT_EQ(unlock->forgetButton()->frame(), (ui::Rect{52.5, 618, 187.5, 20}));
    EXPECT_EQ(unlock->switchAccountButton()->frame(), (ui::Rect{135, 618, 187.5, 20}));
    EXPECT_EQ(unlock->forgetButton()->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::left);
    EXPECT_EQ(unlock->switchAccountButton()->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::right);
}

} // namespace
