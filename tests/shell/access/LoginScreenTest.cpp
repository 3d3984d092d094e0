#include "AccessFormTest.h"

#include "shell/access/QVPatternSetController.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "tests/support/sim/ReplyGate.h"
#include "tools/platform-sim/Fault.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using access_test::AccessFormTest;
using access_test::kPassword;
using access_test::kPhone;

class LoginScreenTest : public AccessFormTest {
protected:
    // Fills the form and taps the login button. Nothing settles after the
    // tap: a reply that comes while the test waits finds the screen's
    // animations (the flow's way out) where that reply started them.
    void logInWith(QVLoginController& login, const std::string& name, const std::string& password) {
        retype(*login.phoneNum(), name);
        retype(*login.passWord(), password);
        ASSERT_TRUE(ui::InputDriver::tap(*login.loginButton()));
    }
    // Counts the account replies the model announces from now on.
    void countAccountReplies() {
        accountObserver = std::make_shared<int>(0);
        QVNotificationHelper::addObserver(accountObserver, [this](const base::Notification&) { ++accountReplies; },
                                          QVNotificationName::user_account);
    }
    int accountReplies = 0;
    std::shared_ptr<int> accountObserver;

    // A login from the flow whose account query waits at the gate and then
    // finds no session; answers the screen once that query has been sent.
    std::shared_ptr<QVLoginController> logInWithTheAccountReplyHeld(bool lockWaits) {
        lockWaitsForPattern(lockWaits);
        sim->setHandler("getMyAccount", [this](const sim::RecordedRequest&) {
            accountGate.wait();
            return nlohmann::json{{"statusCode", -6}};
        });
        countAccountReplies();
        auto login = openLoginFlow();
        if (!login) return nullptr;
        logInWith(*login, kPhone, kPassword);
        return awaitRequests("getMyAccount", 1) ? login : nullptr;
    }
    sim::ReplyGate accountGate;

    std::shared_ptr<QVLoginController> openByType(std::int64_t type) {
        return type == 0 ? openLoginFlow() : pushLogin(type);
    }
    // The phone number's lock: on with no pattern stored (a login leads to
    // the set-up; the state of a number never seen), or switched off.
    static void lockWaitsForPattern(bool waits) {
        QVSettings::saveUserPhonenumber(kPhone);
        QVSettings::switchPatternLock(waits);
        QVSettings::saveLockPassword("");
        QVSettings::saveUserPhonenumber(std::nullopt);
    }
};

TEST_F(LoginScreenTest, TheNameFieldStartsWithTheLastLoginNameOnlyInTheLoginFlow) {
    QVSettings::saveLastLoginName("lastuser");
    auto flow = openLoginFlow();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->loginType(), 0);
    EXPECT_EQ(flow->phoneNum()->text(), "lastuser");
    EXPECT_EQ(flow->title(), text("str_login"));
    EXPECT_FALSE(flow->loginButton()->isEnabled());
    flow->dismissViewController(false);
    settle();

    auto pushed = pushLogin(QVLoginController::kSwitchAccountLogin);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->phoneNum()->text(), "");
    EXPECT_FALSE(pushed->navigationItem().hidesBackButton());
    EXPECT_TRUE(pushed->navigationItem().leftBarButtonItem() != nullptr);
    rootNavigation()->dismissViewController(false);
    settle();
}

TEST_F(LoginScreenTest, TheLoginButtonFollowsBothFieldsAndTheClearButtons) {
    auto login = openLoginFlow();
    ASSERT_TRUE(login);
    type(*login->phoneNum(), "someone");
    EXPECT_FALSE(login->loginButton()->isEnabled()) << "the password is still empty";
    EXPECT_FALSE(login->clearPhone()->isHidden());
    type(*login->passWord(), "x");
    EXPECT_TRUE(login->loginButton()->isEnabled());
    EXPECT_TRUE(login->passWord()->isSecureTextEntry());
    tap(*login->showPassWordButton());
    EXPECT_FALSE(login->passWord()->isSecureTextEntry());
    EXPECT_TRUE(login->passWord()->isEnabled());
    type(*login->passWord(), "y");
    EXPECT_EQ(login->passWord()->text(), "xy") << "the text and the cursor stay";
    tap(*login->showPassWordButton());
    EXPECT_TRUE(login->passWord()->isSecureTextEntry());

    tap(*login->clearPassWord());
    EXPECT_EQ(login->passWord()->text(), "");
    EXPECT_TRUE(login->clearPassWord()->isHidden());
    EXPECT_FALSE(login->loginButton()->isEnabled());
    type(*login->passWord(), "x");
    tap(*login->clearPhone());
    EXPECT_EQ(login->phoneNum()->text(), "");
    EXPECT_FALSE(login->loginButton()->isEnabled());
}

TEST_F(LoginScreenTest, TheLoginButtonsRoundedCornersKeepTheirShapeInBothStates) {
    auto login = openLoginFlow();
    ASSERT_TRUE(login);
    const auto& button = login->loginButton();
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        if (enabled) {
            type(*login->phoneNum(), "someone");
            type(*login->passWord(), "x");
        }
        ASSERT_EQ(button->isEnabled(), enabled);
        ui::RecordingCanvas canvas;
        ui::Compositor::paint(*button, canvas);
        // The image parts at the button's four corners are drawn at their
        // own size: the rounding is not stretched along the wide button.
        const ui::Rect b = button->bounds();
        int corners = 0;
        for (const ui::CanvasOp& op : canvas.opsOf(ui::CanvasOp::Kind::imagePart)) {
            const ui::Rect target{op.args[0], op.args[1], op.args[2], op.args[3]};
            const bool atCorner = (target.minX() == b.minX() || target.maxX() == b.maxX()) &&
                                  (target.minY() == b.minY() || target.maxY() == b.maxY());
            if (!atCorner) continue;
            ++corners;
            EXPECT_EQ(target.size, (ui::Size{op.args[6], op.args[7]}));
        }
        EXPECT_EQ(corners, 4);
    }
}

TEST_F(LoginScreenTest, APasswordOfTheWrongLengthStopsTheLoginBeforeAnyRequest) {
    auto login = openLoginFlow();
    ASSERT_TRUE(login);
    for (const char* password : {"12345", "12345678901234567"}) {
        SCOPED_TRACE(password);
        logInWith(*login, "someone", password);
        EXPECT_EQ(toastText(), text("hint_alert_password_error"));
        EXPECT_TRUE(login->loginButton()->isEnabled());
    }
    // A user name and a 16-character password go out: the name unchanged,
    // the password only in its cipher form.
    sim::ReplyGate gate;
    sim->setHandler("login", [&](const sim::RecordedRequest&) {
        gate.wait();
        return nlohmann::json{{"statusCode", 3}};
    });
    logInWith(*login, "someone", "1234567890abcdef");
    ASSERT_TRUE(awaitRequests("login", 1));
    EXPECT_EQ(sim->requests("login").size(), 1u);
    EXPECT_EQ(sim->requests("login").back().params["loginname"], "someone");
    EXPECT_EQ(sim->requests("login").back().params["password"], cipher("1234567890abcdef"));
    EXPECT_FALSE(login->loginButton()->isEnabled()) << "disabled while the login runs";
    gate.open();
    ASSERT_TRUE(await([&] { return login->loginButton()->isEnabled(); })) << "and enabled again by the reply";
}

// Where a successful login leads, by the login type and whether the lock
// waits for a pattern.
struct SuccessCase {
    std::int64_t loginType;
    bool lockWithoutPattern;
    std::optional<std::int64_t> setUpJumpType; // none: back on the account tab
};

class LoginSuccessTest : public LoginScreenTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(LoginSuccessTest, LeadsToTheSetUpOrTheAccountTab) {
    const auto& c = GetParam();
    lockWaitsForPattern(c.lockWithoutPattern);
    auto login = openByType(c.loginType);
    ASSERT_TRUE(login);
    logInWith(*login, kPhone, kPassword);
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();

    if (c.setUpJumpType) {
        auto setUp = std::dynamic_pointer_cast<QVPatternSetController>(topOf(*login));
        ASSERT_TRUE(setUp);
        EXPECT_EQ(setUp->jumpType(), *c.setUpJumpType);
        EXPECT_TRUE(setUp->canJumpOver());
        EXPECT_TRUE(rootNavigation()->presentedViewController()) << "the flow stays until the set-up ends";
    } else {
        EXPECT_FALSE(rootNavigation()->presentedViewController());
        EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kAccountTab);
        EXPECT_EQ(mainController()->title(), text("str_title_account"));
    }
    EXPECT_EQ(login->passWord()->text(), "") << "no typed password stays behind the screen";
    EXPECT_EQ(login->phoneNum()->text(), kPhone);
}

INSTANTIATE_TEST_SUITE_P(ByTypeAndLock, LoginSuccessTest,
                         ::testing::Values(SuccessCase{0, false, std::nullopt}, SuccessCase{0, true, 3},
                                           SuccessCase{2, false, 1}, SuccessCase{2, true, 3}),
                         [](const auto& info) {
                             return "Type" + std::to_string(info.param.loginType) +
                                    (info.param.lockWithoutPattern ? "LockWaits" : "LockOff");
                         });

// A failed login keeps the form, whatever the type: the server's message,
// else "hint_login_error" (also for a transport failure, which has none).
struct FailureCase {
    std::int64_t loginType;
    enum { message, noMessage, transport } reply;
};

std::string replyName(int reply) {
    switch (reply) {
    case FailureCase::message: return "Message";
    case FailureCase::noMessage: return "NoMessage";
    default: return "Transport";
    }
}

class LoginFailureTest : public LoginScreenTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoginFailureTest, ToastsAndStays) {
    const auto& c = GetParam();
    switch (c.reply) {
    case FailureCase::message: sim->setReply("login", {{"statusCode", 3}, {"statusMessage", "密码错误"}}); break;
    case FailureCase::noMessage: sim->setReply("login", {{"statusCode", 3}}); break;
    case FailureCase::transport: sim->setFault("login", sim::Fault::closed()); break;
    }
    auto login = openByType(c.loginType);
    ASSERT_TRUE(login);
    const auto presented = rootNavigation()->presentedViewController();
    logInWith(*login, kPhone, kPassword);
    ASSERT_TRUE(await([&] { return login->loginButton()->isEnabled(); }));
    settle();

    EXPECT_EQ(toastText(), c.reply == FailureCase::message ? "密码错误" : text("hint_login_error"));
    EXPECT_EQ(topOf(*login), login);
    EXPECT_EQ(rootNavigation()->presentedViewController(), presented) << "the flow is not dismissed";
    EXPECT_EQ(login->passWord()->text(), kPassword) << "the form stays filled for another try";
    EXPECT_FALSE(userModel->isLogin());
}

INSTANTIATE_TEST_SUITE_P(ByTypeAndReply, LoginFailureTest,
                         ::testing::Values(FailureCase{0, FailureCase::message}, FailureCase{0, FailureCase::noMessage},
                                           FailureCase{2, FailureCase::message}, FailureCase{2, FailureCase::noMessage},
                                           FailureCase{2, FailureCase::transport}),
                         [](const auto& info) {
                             return "Type" + std::to_string(info.param.loginType) + replyName(info.param.reply);
                         });

TEST_F(LoginScreenTest, NoSessionAfterTheLoginLogsInAgainOnceOnly) {
    // A server that keeps saying "no session" to the account query.
    sim->setReply("getMyAccount", {{"statusCode", -6}});
    lockWaitsForPattern(false);
    countAccountReplies();
    auto login = openLoginFlow();
    ASSERT_TRUE(login);
    logInWith(*login, kPhone, kPassword);
    ASSERT_TRUE(await([&] { return accountReplies >= 2; }));
    EXPECT_EQ(sim->requests("login").size(), 2u);
    EXPECT_EQ(sim->requests("login").back().params["password"], cipher(kPassword));

    // Whatever the second "no session" would have started goes out before
    // an account query made now, whose "no session" starts nothing either.
    userModel->queryMyAccountInfo();
    ASSERT_TRUE(await([&] { return accountReplies >= 3; }));
    settle();
    EXPECT_TRUE(noMoreRequests("login", 2)) << "no login loop";
    EXPECT_FALSE(rootNavigation()->presentedViewController()) << "the flow left once";
}

TEST_F(LoginScreenTest, TheLoginAfterNoSessionFirstPassesTheLoginButtonsChecks) {
    // The password edited to a short one before the account reply comes.
    auto login = logInWithTheAccountReplyHeld(false);
    ASSERT_TRUE(login);
    // Typed while the flow is still on its way out.
    ASSERT_TRUE(ui::InputDriver::clearText(*login->passWord()));
    ASSERT_TRUE(ui::InputDriver::typeText(*login->passWord(), "12345"));
    accountGate.open();
    ASSERT_TRUE(await([&] { return accountReplies >= 1; }));
    // Whatever that reply would have started goes out before a query made now.
    userModel->queryMyAccountInfo();
    ASSERT_TRUE(await([&] { return accountReplies >= 2; }));
    EXPECT_TRUE(noMoreRequests("login", 1)) << "a short password is not sent again";
}

TEST_F(LoginScreenTest, NoSessionAfterTheSetUpCoversTheScreenLogsInAgainWithWhatWasSent) {
    // The account reply comes once the set-up covers the screen, which has
    // emptied its password field by then.
    auto login = logInWithTheAccountReplyHeld(true);
    ASSERT_TRUE(login);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<QVPatternSetController>(topOf(*login)));
    ASSERT_EQ(login->passWord()->text(), "");

    accountGate.open();
    ASSERT_TRUE(awaitRequests("login", 2));
    EXPECT_EQ(sim->requests("login").back().params["loginname"], kPhone);
    EXPECT_EQ(sim->requests("login").back().params["password"], cipher(kPassword));
    ASSERT_TRUE(await([&] { return accountReplies >= 2; }));
    userModel->queryMyAccountInfo();
    ASSERT_TRUE(await([&] { return accountReplies >= 3; }));
    settle();
    EXPECT_EQ(sim->requests("login").size(), 2u) << "once only";
    EXPECT_EQ(toastText(), std::nullopt) << "no hint about the emptied field";
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPatternSetController>(topOf(*login)));
}

// A logout while the login's account query is still out ends that login:
// the name and cipher the screen kept are never sent again.
TEST_F(LoginScreenTest, ALogoutWhileTheAccountQueryIsOutEndsTheLogin) {
    // The flow is still on its way out with the form as it was typed.
    auto login = logInWithTheAccountReplyHeld(false);
    ASSERT_TRUE(login);
    userModel->logout();
    accountGate.open();
    ASSERT_TRUE(await([&] { return accountReplies >= 1; }));
    settle();
    // A login that went would reach the server well within the bound.
    EXPECT_FALSE(await([&] { return sim->requests("login").size() > 1; }, std::chrono::seconds(1)))
        << "no login after the logout";
    EXPECT_FALSE(userModel->isLogin());
}

TEST_F(LoginScreenTest, TheEdgeSwipeNeverGoesBackFromTheLoginScreen) {
    auto login = pushLogin(2);
    ASSERT_TRUE(login);
    auto nav = login->navigationController();
    ui::ControllerDriver::swipeBack(*nav);
    settle();
    EXPECT_EQ(nav->topViewController(), login);
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*login->backItem()));
    settle();
    EXPECT_EQ(nav->topViewController(), lockStandIn) << "type 2 goes back by its back item";
}

} // namespace
