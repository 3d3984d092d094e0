// A login's answer belongs to the attempt that asked for it: a login given
// up changes nothing when its answer comes late, the user the platform names
// is the one logged in, and the unlock leaves only once its own login holds.
#include "tests/app/NextUserTest.h"

#include "platform/ui/Toast.h"
#include "tests/shell/access/PatternTest.h"

#include <chrono>

namespace {

using namespace two_users;
using namespace std::chrono_literals;

class LoginAnswerTest : public NextUserTest {
protected:
    // The first user logged in with his pattern, away for 300 s: the unlock
    // screen in front.
    void lockFirstUser() {
        logInFirstUser();
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kFirstUsersPattern));
        backgroundFor(300);
        ASSERT_TRUE(inFront<QVPatternLockController>());
    }

    // The right pattern on the unlock screen in front, and the answer to the
    // login it sends.
    void drawFirstUsersPattern() {
        auto unlock = inFront<QVPatternLockController>();
        ASSERT_TRUE(unlock);
        const auto logins = sim->requestCount("login");
        pattern_test::drawPattern(*unlock->vGesture(), kFirstUsersPattern);
        ASSERT_TRUE(awaitRequests("login", logins + 1));
        ASSERT_TRUE(await([&] { return !unlock->isLoggingIn(); }));
        settle();
    }

    // The requests the server received from index `from` on, but the login
    // that starts them.
    std::vector<sim::RecordedRequest> requestsAfter(std::size_t from) {
        const auto requests = sim->requests();
        return {requests.begin() + static_cast<std::ptrdiff_t>(std::min(from + 1, requests.size())), requests.end()};
    }

    // From the unlock screen, another person's login through the switch of
    // account, refused after it ended the first session; then back to the
    // unlock screen, with no session held.
    void refusedLoginOfTheNextPerson() {
        auto login = switchAccount();
        ASSERT_TRUE(login);
        sendRefusedLogin(*login, kNext, "账号不存在");
        ASSERT_FALSE(userModel->isLogin()) << "the first session ended with the other login";
        goBack(*login->navigationController());
    }

    void expectFirstUserHeld() {
        EXPECT_TRUE(userModel->isLogin());
        ASSERT_TRUE(userModel->getAccountInfo());
        EXPECT_EQ(userModel->getAccountInfo()->phoneNumber, kFirst.phone);
        EXPECT_EQ(protocol->httpService()->sessionId(), kFirst.session);
        const auto recharge = userModel->queryRechargeWebSite(100);
        ASSERT_TRUE(recharge);
        EXPECT_NE(recharge->find(std::string("sessionId=") + kFirst.session), std::string::npos) << *recharge;
        EXPECT_EQ(QVSettings::getUserPhonenumber(), kFirst.phone);
    }
};

// The next person's login, held at the server, is given up by going back to
// the unlock screen; the owner unlocks; then the given-up login's answer is
// released: the owner's session, account and page addresses stay his.
TEST_F(LoginAnswerTest, ALoginGivenUpAndAnsweredAfterTheOwnersUnlockChangesNothing) {
    sim::ReplyGate nextLogin;
    sim->setHandler("login", [&nextLogin](const sim::RecordedRequest& request) {
        const User& user = loginNameOf(request.params) == kNext.phone ? kNext : kFirst;
        if (&user == &kNext) nextLogin.wait();
        return Json{{"statusCode", 0}, {"userId", user.userId}, {"sessionId", user.session}};
    });
    lockFirstUser();
    auto login = switchAccount();
    ASSERT_TRUE(login);
    const auto logins = sim->requestCount("login");
    sendLogin(*login, kNext);
    ASSERT_TRUE(awaitRequests("login", logins + 1));
    goBack(*login->navigationController());
    login = nullptr;
    ASSERT_TRUE(inFront<QVPatternLockController>());

    drawFirstUsersPattern();
    awaitAccountOf(kFirst, 1); // the given-up login stays held
    ASSERT_FALSE(inFront<QVPatternLockController>());
    const auto before = sim->requestCount();
    PostRecorder loginNotices{std::string(QVNotificationName::user_login)};

    nextLogin.open();
    letLateRepliesCome();
    EXPECT_EQ(loginNotices.count(), 0u) << "the given-up login posts nothing";
    expectFirstUserHeld();
    selectTab(QVMainController::kAccountTab);
    EXPECT_EQ(accountPage()->balance()->text(), "12,345.67");
    for (const auto& request : requestsAfter(before - 1)) EXPECT_NE(sessionOf(request.params), kNext.session);
}

// The platform lets another user in under the owner's phone number (the
// number changed hands): the owner's session ends as a logout ends it, his
// funds flow and lists go, and nothing after the answer carries his session.
TEST_F(LoginAnswerTest, ALoginAnsweredForAnotherUserEndsTheHeldSession) {
    logInFirstUser();
    std::weak_ptr<ui::ViewController> funds = openAccountRow(QVAccountController::fundsFlowRow);
    ASSERT_TRUE(std::dynamic_pointer_cast<QVFundsFlowController>(funds.lock()));
    ASSERT_TRUE(await([&] { return !userModel->fundsFlowList().empty(); }));
    settle();
    QVSettings::switchPatternLock(true);
    QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kFirstUsersPattern));
    backgroundFor(300);
    sim->setHandler("login", [](const sim::RecordedRequest&) {
        return Json{{"statusCode", 0}, {"userId", kNext.userId}, {"sessionId", kNext.session}};
    });
    PostRecorder logouts{std::string(QVNotificationName::user_logout)};
    const auto before = sim->requestCount();

    drawFirstUsersPattern();
    awaitAccountOf(kNext);
    EXPECT_EQ(logouts.count(), 1u);
    EXPECT_TRUE(funds.expired()) << "the owner's funds flow went with his session";
    EXPECT_TRUE(userModel->fundsFlowList().empty());
    EXPECT_EQ(ui::ControllerDriver::navigationStack(*rootNavigation()).size(), 1u);
    EXPECT_FALSE(inFront<QVPatternLockController>());
    EXPECT_EQ(protocol->httpService()->sessionId(), kNext.session);
    selectTab(QVMainController::kAccountTab);
    EXPECT_EQ(accountPage()->balance()->text(), "8.50");
    for (const auto& request : requestsAfter(before)) EXPECT_NE(sessionOf(request.params), kFirst.session);
}

// The unlock's own login: refused by the platform (the password changed
// elsewhere), the person is told and led to the login screen, logged out;
// failed for want of a network, the lock leaves and the held session goes on.
TEST_F(LoginAnswerTest, TheUnlockLeavesOnlyOnceItsLoginHolds) {
    struct Case {
        const char* name;
        std::optional<sim::Fault> fault;
        Json reply;
        bool loggedIn;
    };
    const std::vector<Case> cases{
        {"refused", std::nullopt, {{"statusCode", 1}, {"statusMessage", "密码错误"}}, false},
        {"a server error", sim::Fault::httpStatus(500), {{"statusCode", 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lockFirstUser();
        sim->queueReply("login", c.reply);
        if (c.fault) {
            auto once = *c.fault;
            once.times = 1;
            sim->setFault("login", once);
        }
        drawFirstUsersPattern();

        EXPECT_FALSE(inFront<QVPatternLockController>());
        EXPECT_EQ(userModel->isLogin(), c.loggedIn);
        EXPECT_EQ(inFront<QVLoginController>() != nullptr, !c.loggedIn);
        if (!c.loggedIn) {
            ASSERT_TRUE(ui::Toast::current());
            EXPECT_EQ(ui::Toast::current()->text(), "密码错误");
        }
        userModel->logout();
        settle();
        while (inFront<QVLoginController>()) {
            rootNavigation()->dismissViewController(false);
            settle();
        }
    }
}

// With no session held any more (another person's login from the switch of
// account ended it, then he went back), the unlock's login still says what
// went wrong: refused, it leads to the login screen; failed for want of a
// server, the unlock screen stays for another try.
TEST_F(LoginAnswerTest, WithNoSessionHeldTheUnlockTellsWhatWentWrong) {
    struct Case {
        const char* name;
        bool refused;
    };
    for (const Case c : {Case{"refused", true}, Case{"a server error", false}}) {
        SCOPED_TRACE(c.name);
        lockFirstUser();
        refusedLoginOfTheNextPerson();

        if (c.refused) {
            sim->queueReply("login", {{"statusCode", 1}, {"statusMessage", "密码错误"}});
        } else {
            auto once = sim::Fault::httpStatus(500);
            once.times = 1;
            sim->setFault("login", once);
        }
        drawFirstUsersPattern();
        ASSERT_TRUE(ui::Toast::current());
        EXPECT_EQ(ui::Toast::current()->text(),
                  c.refused ? std::string("密码错误") : base::localized("hint_login_error"));
        EXPECT_EQ(inFront<QVPatternLockController>() != nullptr, !c.refused);
        EXPECT_EQ(inFront<QVLoginController>() != nullptr, c.refused);
        EXPECT_FALSE(userModel->isLogin());
        while (rootNavigation()->presentedViewController()) {
            rootNavigation()->dismissViewController(false);
            settle();
        }
    }
}

// A registration sent from the unlock screen's switch of account and given
// up (back to the unlock screen, the owner unlocks) logs nobody in when its
// success comes late, and leaves the owner's stored phone number alone.
TEST_F(LoginAnswerTest, ARegistrationGivenUpFromTheUnlockScreenLogsNobodyIn) {
    sim::ReplyGate registration;
    sim->setHandler("register", [&registration](const sim::RecordedRequest&) {
        registration.wait();
        return Json{{"statusCode", 0}, {"statusMessage", "注册成功"}};
    });
    lockFirstUser();
    auto login = switchAccount();
    ASSERT_TRUE(login);
    auto nav = login->navigationController();
    registerNext(*login);
    ASSERT_TRUE(awaitRequests("register", 1));
    login = nullptr;
    while (!inFront<QVPatternLockController>() && nav->viewControllers().size() > 1) goBack(*nav);
    nav = nullptr;
    drawFirstUsersPattern();
    awaitAccountOf(kFirst);
    const auto logins = sim->requestCount("login");
    PostRecorder registered{std::string(QVNotificationName::user_regist)};

    registration.open();
    ASSERT_TRUE(await([&] { return registered.count() == 1; }));
    letLateRepliesCome();
    EXPECT_EQ(sim->requestCount("login"), logins) << "no login follows the given-up registration";
    expectFirstUserHeld();
}


// With no session held, the unlock's refused login leads to the login
// screen; the login there, by the owner with his new password or by
// another person with his own account, leads into the app and never back to
// the owner's unlock screen.
struct NoSessionHeld {
    const char* name;
    bool coldStart; // else another person's login, refused, after the switch of account
    const User* loggingIn;
};
void PrintTo(const NoSessionHeld& c, std::ostream* os) { *os << c.name; }

class RefusedUnlockTest : public LoginAnswerTest, public ::testing::WithParamInterface<NoSessionHeld> {
protected:
    RefusedUnlockTest() { launchesAtSetUp = false; }
};

TEST_P(RefusedUnlockTest, TheLoginThatFollowsLeadsIntoTheApp) {
    const auto& c = GetParam();
    if (c.coldStart) {
        QVSettings::saveUserPhonenumber(std::string(kFirst.phone));
        QVSettings::saveUserPassword("password-changed-elsewhere");
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kFirstUsersPattern));
        launch();
        ASSERT_TRUE(inFront<QVPatternLockController>());
    } else {
        launch();
        lockFirstUser();
        refusedLoginOfTheNextPerson();
    }
    ASSERT_FALSE(userModel->isLogin());
    sim->queueReply("login", {{"statusCode", 1}, {"statusMessage", "密码错误"}});
    drawFirstUsersPattern();
    auto login = inFront<QVLoginController>();
    ASSERT_TRUE(login) << "the refusal leads to the login screen";

    sendLogin(*login, *c.loggingIn);
    awaitAccountOf(*c.loggingIn);
    skipPatternSetUp();
    EXPECT_FALSE(inFront<QVPatternLockController>());
    EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr) << "the app is in front";
    EXPECT_EQ(userModel->getAccountInfo()->phoneNumber, c.loggingIn->phone);
}

INSTANTIATE_TEST_SUITE_P(WithNoSessionHeld, RefusedUnlockTest,
                         ::testing::Values(NoSessionHeld{"ColdStartOwner", true, &kFirst},
                                           NoSessionHeld{"ColdStartAnotherPerson", true, &kNext},
                                           NoSessionHeld{"AfterASwitchOwner", false, &kFirst},
                                           NoSessionHeld{"AfterASwitchAnotherPerson", false, &kNext}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
