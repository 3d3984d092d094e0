/*
 * Tests QVUserModel's verification-code flow, its 60-second countdown, registration, password
 * reset and password change against a simulated server (sim) on a main run loop driven by a test
 * clock. UserModelCodeTest sets canned code replies and installs a CountdownRecorder as the
 * model's delegate, whose events collect each countdown value. Its helpers start a countdown, tick
 * the clock and count code requests. Tests then check the posted notifications, the requests the
 * server saw, the phone number and typed password the model keeps, and the log lines. A countdown
 * must be started and its reply awaited before ticks move it on.
 */
#include "tests/core/models/user/QVUserModelAccessTest.h"

#include "core/foundation/QVSettings.h"
#include "platform/base/AppSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/sim/ReplyGate.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <numeric>

namespace {

using namespace std::chrono_literals;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kPhone = "13912345678";

// Verification codes, the countdown, registration and password reset.
class UserModelCodeTest : public UserModelAccessTest {
protected:
    void SetUp() override {
        // The base fixture's setup runs first, so the model and sim that the lines below use
        // already exist.
        UserModelAccessTest::SetUp();
        // With the test clock installed, RunLoop::main().advance moves the main loop's time, which
        // tick() relies on.
        clock = base::RunLoop::main().useTestClock();
        // The register reply carries the code in "vfcode", while the reset reply below carries it
        // in "statusMessage".
        sim->setReply("getVfcodeForRegister", {{"statusCode", 0}, {"vfcode", "654321"}});
        sim->setReply("getVfcodeForResetPassword", {{"statusCode", 0}, {"statusMessage", "654321"}});
        // The model reports each countdown value to this delegate, which stores it in
        // screen->events.
        model->setDelegate(screen);
    }

    // Asks a code and waits for its reply: the countdown then runs at 60.
    void startCountdown(std::int64_t aim, const std::optional<std::string>& password = "Reg12345") {
        // aim picks the code kind: 1 asks for a registration code (getVfcodeForRegister) and 2 for
        // a reset code. The password is kept by the model as the typed password. The ASSERTs
        // return only from this helper, so after a failure the calling test goes on running.
        PostRecorder code(std::string(Name::get_verifycode));
        ASSERT_TRUE(model->getVerifyCode(std::string(kPhone), password, aim));
        ASSERT_TRUE(await([&] { return code.count() == 1; }));
        ASSERT_EQ(codeOf(code.last()), 0);
        // The counter reads 60 only once the code reply has arrived; the first tick then reports
        // 59.
        ASSERT_EQ(model->getCountdownCounter(), 60u);
    }
    void tick(int seconds = 1) {
        // Time moves in one-second steps, so each second's tick runs on its own rather than after
        // one long jump.
        for (int i = 0; i < seconds; ++i) base::RunLoop::main().advance(1s);
    }
    std::size_t codeRequests() {
        // Both code commands are counted, so a test can show that no further code of either kind
        // reached the server.
        return sim->requests("getVfcodeForRegister").size() + sim->requests("getVfcodeForResetPassword").size();
    }

    std::shared_ptr<base::TestClock> clock;
    std::shared_ptr<CountdownRecorder> screen = std::make_shared<CountdownRecorder>();
};

// The observer reads isRegisting inside the get_verifycode notification, which shows the
// registering state is already set when the reply is posted.
TEST_F(UserModelCodeTest, CountdownTellsEverySecondFrom59To0) {
    bool runningWhenPosted = false;
    base::NotificationCenter::defaultCenter().addObserver(screen, std::string(Name::get_verifycode),
                                                          [&](const base::Notification&) {
                                                              runningWhenPosted = model->isRegisting();
                                                          });
    startCountdown(1);
    // The observer is removed before the local flag that its lambda writes goes out of scope.
    base::NotificationCenter::defaultCenter().removeObserver(screen.get());
    EXPECT_TRUE(runningWhenPosted);
    EXPECT_EQ(sim->lastRequest("getVfcodeForRegister")->params.value("phonenumber", ""), kPhone);
    EXPECT_EQ(model->getTempPassWord(), "Reg12345");

    tick(60);

    std::vector<std::int64_t> expected(60);
    // Filling from the back with 0, 1, 2 and so on gives expected = {59, 58, …, 0}: the first tick
    // reports 59 and the sixtieth reports 0.
    std::iota(expected.rbegin(), expected.rend(), 0);
    EXPECT_EQ(screen->events, expected);
    EXPECT_EQ(model->getCountdownCounter(), 0u);
    EXPECT_FALSE(model->isRegisting());
    // The typed password goes with the countdown; the phone stays.
    EXPECT_EQ(model->getTempPhoneNumber(), kPhone);
    EXPECT_EQ(model->getTempPassWord(), std::nullopt);
    // Ticks after the countdown has reached 0 add no further events.
    tick(3);
    EXPECT_EQ(screen->events.size(), 60u);
}

TEST_F(UserModelCodeTest, RegistrationCodeIsRefusedWithoutPhoneOrWhileTheCountdownRuns) {
    // A registration code without a phone number is refused at once.
    EXPECT_FALSE(model->getVerifyCode(std::nullopt, std::string("Reg12345"), 1));
    startCountdown(1);
    tick();

    // While the countdown runs, a second registration code is refused and leaves the kept phone
    // number and password as they were.
    EXPECT_FALSE(model->getVerifyCode(std::string("13800000000"), std::string("Other123"), 1));

    // The test syncs with the simulated server before counting, so a request sent late by the
    // refused call would still show.
    syncWithServer();
    EXPECT_EQ(codeRequests(), 1u);
    EXPECT_EQ(model->getCountdownCounter(), 59u);
    EXPECT_EQ(model->getTempPhoneNumber(), kPhone);
    EXPECT_EQ(model->getTempPassWord(), "Reg12345");
}

// A reset code stops the running countdown at once (no pause of the main
// queue), and the stopped countdown's tick never runs next to the new one.
TEST_F(UserModelCodeTest, ResetCodeStopsTheCountdownWithoutBlockingAndRestartsClean) {
    // Ten ticks leave the counter at 50 before the reset code is asked for.
    startCountdown(1);
    tick(10);
    ASSERT_EQ(model->getCountdownCounter(), 50u);
    PostRecorder code(std::string(Name::get_verifycode));
    // The reply is held until the stopped countdown's second has passed.
    sim::ReplyGate gate;
    // The handler blocks on the gate, so the reset reply stays outstanding while the test ticks
    // the clock.
    sim->setHandler("getVfcodeForResetPassword", [&](const sim::RecordedRequest&) {
        gate.wait();
        return nlohmann::json{{"statusCode", 0}, {"statusMessage", "654321"}};
    });
    screen->events.clear();

    // The counter drops to 0 on the call itself, before any reply arrives.
    EXPECT_TRUE(model->getVerifyCode(std::string("13800000000"), std::nullopt, 2));
    EXPECT_EQ(model->getCountdownCounter(), 0u);
    tick();
    // During that tick no get_verifycode was posted, since the reply is still held at the gate.
    ASSERT_EQ(code.count(), 0u);
    gate.open();
    // The stopped countdown's timer reported nothing during the tick.
    EXPECT_THAT(screen->events, IsEmpty());
    EXPECT_EQ(model->getTempPhoneNumber(), "13800000000");
    EXPECT_EQ(model->getTempPassWord(), std::nullopt);

    // Once the reply is released it is posted, and the countdown restarts for the reset code.
    ASSERT_TRUE(await([&] { return code.count() == 1; }));
    EXPECT_EQ(sim->lastRequest("getVfcodeForResetPassword")->params.value("phonenumber", ""), "13800000000");
    EXPECT_TRUE(model->isResetingPassword());
    EXPECT_FALSE(model->isRegisting());
    screen->events.clear();
    tick();
    // Only one timer runs after the restart: one tick gives the single value 59.
    EXPECT_THAT(screen->events, ElementsAre(59));
    EXPECT_EQ(model->getTempPhoneNumber(), "13800000000");
}

TEST_F(UserModelCodeTest, ResetCodeWithoutPhoneStopsTheCountdownAndSendsNothing) {
    startCountdown(1);
    tick(5);

    // A reset code without a phone number is refused, yet it still stops the running countdown.
    EXPECT_FALSE(model->getVerifyCode(std::nullopt, std::nullopt, 2));

    EXPECT_EQ(model->getCountdownCounter(), 0u);
    screen->events.clear();
    tick(2);
    EXPECT_THAT(screen->events, IsEmpty());
    // No tick of the stopped countdown runs: the last request's phone number
    // stays; the typed password went with the registration it was for.
    EXPECT_EQ(model->getTempPhoneNumber(), kPhone);
    EXPECT_EQ(model->getTempPassWord(), std::nullopt);
    syncWithServer();
    // Only the first registration code ever reached the server.
    EXPECT_EQ(codeRequests(), 1u);
}

TEST_F(UserModelCodeTest, SecondCodeReplyRestartsTheCountdownAt60) {
    startCountdown(2);
    tick(10);
    screen->events.clear();

    // result(0) feeds a successful code reply straight to the model and sets the counter back to
    // 60 rather than leaving it at 50.
    model->onGetVerifyCodeResult(result(0));
    EXPECT_EQ(model->getCountdownCounter(), 60u);
    tick();

    // One tick after the restart gives one event, so the old and new timers are not both running.
    EXPECT_THAT(screen->events, ElementsAre(59));
}

// A failed code reply ends the countdown and forgets the kept phone number
// and password.
TEST_F(UserModelCodeTest, FailedCodeReplyEndsTheCountdown) {
    startCountdown(1);
    tick(2);
    screen->events.clear();
    PostRecorder code(std::string(Name::get_verifycode));
    // The log capture collects what is logged from here on, and its text is matched at the end,
    // including the source file tag.
    LogCapture log;

    // result(3, msg) builds a failed reply, and the notification carries the same code 3.
    model->onGetVerifyCodeResult(result(3, "请求过于频繁"));

    EXPECT_EQ(code.count(), 1u);
    EXPECT_EQ(codeOf(code.last()), 3);
    EXPECT_EQ(model->getCountdownCounter(), 0u);
    EXPECT_FALSE(model->isRegisting());
    tick();
    EXPECT_THAT(screen->events, IsEmpty());
    EXPECT_EQ(model->getTempPhoneNumber(), std::nullopt);
    EXPECT_EQ(model->getTempPassWord(), std::nullopt);
    EXPECT_THAT(log.take(),
                ContainsRegex(R"(Get verifycode failed, error:3, message:请求过于频繁 \[QVUserModel\.cpp:[0-9]+\])"));
}

// The typed registration password is forgotten on every path that ends the
// attempt, also when no countdown tick is left to forget it.
TEST_F(UserModelCodeTest, TypedPasswordIsForgottenWhenTheAttemptEnds) {
    // All cases run in turn on the same fixture, so each one must leave the countdown at 0, or the
    // next startCountdown's check for 60 would fail.
    struct Case {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"the code is refused",
         [this] {
             // The refused reply is queued, so the typed password is still held until the reply
             // arrives.
             sim->queueReply("getVfcodeForRegister", {{"statusCode", 3}, {"statusMessage", "请求过于频繁"}});
             PostRecorder code(std::string(Name::get_verifycode));
             ASSERT_TRUE(model->getVerifyCode(std::string(kPhone), std::string("Reg12345"), 1));
             ASSERT_EQ(model->getTempPassWord(), "Reg12345");
             ASSERT_TRUE(await([&] { return code.count() == 1; }));
         }},
        {"a reset code is asked instead",
         [this] {
             startCountdown(1);
             model->getVerifyCode(std::nullopt, std::nullopt, 2);
         }},
        {"the countdown runs out",
         [this] {
             startCountdown(1);
             tick(60);
         }},
        {"logout",
         [this] {
             startCountdown(1);
             model->logout();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.end();
        EXPECT_EQ(model->getTempPassWord(), std::nullopt);
        EXPECT_EQ(model->getCountdownCounter(), 0u);
    }
}

TEST_F(UserModelCodeTest, RegistrationLogsInWithTheCipherPassword) {
    // A pattern-lock setting is stored while kPhone is the current phone, and then the current
    // phone is cleared; after registration and login the lock reads as opened again.
    QVSettings::saveUserPhonenumber(std::string(kPhone));
    QVSettings::switchPatternLock(false);
    QVSettings::saveUserPhonenumber(std::nullopt);
    sim->setReply("register", {{"statusCode", 0}, {"statusMessage", "注册成功"}});
    startCountdown(1);
    // The PostOrder records the order in which these two notifications are posted.
    PostOrder order({Name::user_regist, Name::user_login});

    model->onUserRegist(kPhone, "Reg12345", "654321");
    ASSERT_TRUE(await([&] { return order.names().size() == 2; }));
    // The test waits for two balance queries, the login's own and the one that follows the account
    // reply.
    ASSERT_TRUE(awaitRequests("start-queryMoney", 2));

    EXPECT_THAT(order.names(), ElementsAre("user_regist", "user_login"));
    const auto registered = sim->lastRequest("register");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->params.value("phonenumber", ""), kPhone);
    // The password goes out enciphered, and the login that follows uses the same cipher text.
    EXPECT_EQ(registered->params.value("password", ""), cipherOf("Reg12345"));
    EXPECT_EQ(registered->params.value("vfcode", ""), "654321");
    const auto login = sim->lastRequest("login");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->params.value("loginname", ""), kPhone);
    EXPECT_EQ(login->params.value("password", ""), cipherOf("Reg12345"));

    EXPECT_TRUE(model->isLogin());
    EXPECT_EQ(QVSettings::getUserPhonenumber(), kPhone);
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
    // Only the cipher form is kept; the typed password is gone.
    EXPECT_EQ(QVSettings::getUserPassword(), cipherOf("Reg12345"));
    EXPECT_EQ(model->getTempPassWord(), std::nullopt);
    EXPECT_EQ(model->getTempPhoneNumber(), kPhone);
}

TEST_F(UserModelCodeTest, FailedRegistrationLogsInNobodyAndForgetsThePassword) {
    // The register reply is queued with code 2, and the login is expected never to be sent.
    sim->queueReply("register", {{"statusCode", 2}, {"statusMessage", "验证码错误"}});
    startCountdown(1);
    PostRecorder regist(std::string(Name::user_regist));
    LogCapture log;

    model->onUserRegist(kPhone, "Reg12345", "000000");
    ASSERT_TRUE(await([&] { return regist.count() == 1; }));
    syncWithServer(); // a login would have been sent before the notice

    EXPECT_EQ(codeOf(regist.last()), 2);
    EXPECT_THAT(sim->requests("login"), IsEmpty());
    EXPECT_FALSE(model->isLogin());
    EXPECT_EQ(QVSettings::getUserPhonenumber(), std::nullopt);
    EXPECT_EQ(model->getTempPassWord(), std::nullopt);
    EXPECT_THAT(log.take(), ContainsRegex(R"(User regist failed, error:2, message:验证码错误 \[QVUserModel\.cpp:[0-9]+\])"));
}

// The test runs once with reply status 0 and once with 5. Either way the reset keeps no phone
// number and stores no keychain item.
class UserModelResetTest : public UserModelCodeTest, public ::testing::WithParamInterface<int> {};

TEST_P(UserModelResetTest, ResetSendsTheCipherPasswordAndKeepsNothing) {
    const int status = GetParam();
    // The status message is the same in both runs; it is logged only when the status is non-zero.
    sim->queueReply("resetPassword", {{"statusCode", status}, {"statusMessage", "失败"}});
    PostRecorder reset(std::string(Name::user_resetpassword));
    LogCapture log;

    model->onUserReset(kPhone, "New12345", "111111");
    ASSERT_TRUE(await([&] { return reset.count() == 1; }));

    EXPECT_EQ(codeOf(reset.last()), status);
    const auto sent = sim->lastRequest("resetPassword");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.value("phonenumber", ""), kPhone);
    EXPECT_EQ(sent->params.value("password", ""), cipherOf("New12345"));
    EXPECT_EQ(sent->params.value("vfcode", ""), "111111");
    EXPECT_EQ(QVSettings::getUserPhonenumber(), std::nullopt);
    EXPECT_TRUE(keychain->items().empty());
    const std::string lines = log.take();
    if (status == 0)
        EXPECT_THAT(lines, Not(HasSubstr("resetpassword failed")));
    else
        EXPECT_THAT(lines, ContainsRegex(R"(User resetpassword failed, error:5, message:失败 \[QVUserModel\.cpp:[0-9]+\])"));
}

INSTANTIATE_TEST_SUITE_P(Statuses, UserModelResetTest, ::testing::Values(0, 5));

// Password change: the account's user name with both passwords enciphered; a
// success logs out before it is announced.
class UserModelModifyPasswordTest : public UserModelAccessTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks success (status 0) or failure (status 3) for the changePassword reply.
TEST_P(UserModelModifyPasswordTest, LogsOutOnSuccessBeforeAnnouncing) {
    const bool changed = GetParam();
    loginAndSettle(kDemoPhone, "Old12345");
    sim->queueReply("changePassword", {{"statusCode", changed ? 0 : 3}, {"statusMessage", "原密码错误"}});
    PostOrder order({Name::user_logout, Name::user_modifypassword});
    LogCapture log;

    model->modifyPassword("Old12345", "New12345");
    // The test waits until user_modifypassword is the last notification posted, because a success
    // posts user_logout before it.
    ASSERT_TRUE(await([&] { return !order.names().empty() && order.names().back() == "user_modifypassword"; }));

    const auto sent = sim->lastRequest("changePassword");
    ASSERT_TRUE(sent);
    // The login name sent is the account's user name, not the phone number used to log in.
    EXPECT_EQ(sent->params.value("loginname", ""), kDemoUserName);
    EXPECT_EQ(sent->params.value("origpassword", ""), cipherOf("Old12345"));
    EXPECT_EQ(sent->params.value("newpassword", ""), cipherOf("New12345"));
    if (changed) {
        EXPECT_THAT(order.names(), ElementsAre("user_logout", "user_modifypassword"));
        EXPECT_FALSE(model->isLogin());
        // A success also clears the session id held by the HTTP layer.
        EXPECT_EQ(protocol->httpService()->sessionId(), std::nullopt);
    } else {
        EXPECT_THAT(order.names(), ElementsAre("user_modifypassword"));
        EXPECT_TRUE(model->isLogin());
        EXPECT_THAT(log.take(),
                    ContainsRegex(R"(User modifypassword failed, error:3, message:原密码错误 \[QVUserModel\.cpp:[0-9]+\])"));
    }
}

INSTANTIATE_TEST_SUITE_P(Changed, UserModelModifyPasswordTest, ::testing::Bool());

// Nothing leaves when the password cannot be enciphered, or when there is no
// account whose password could change; the fault is logged and the screen
// hears of it through the notification it waits for.
TEST_F(UserModelAccessTest, NothingIsSentWithoutCipherOrAccount) {
    {
        // With nobody logged in, modifyPassword posts -6 and logs "No account".
        LogCapture log;
        EXPECT_EQ(codeOf(sendAndAwait(Name::user_modifypassword,
                                      [&] { model->modifyPassword("Old12345", "New12345"); })),
                  -6);
        EXPECT_THAT(log.take(), ContainsRegex(R"(\[E\] No account.*\[QVUserModel\.cpp:[0-9]+\])"));
    }

    loginAndSettle(kDemoPhone, "Old12345");
    auto& settings = base::AppSettings::shared();
    // The cipher key is saved and replaced by one too short for any encipherment. It is restored
    // after the loop, so the later steps use the real key again.
    const std::string key = settings.text("/cipher/key");
    settings.set("/cipher/key", "too-short");
    struct Operation {
        const char* command;
        std::string_view notification;
        std::function<void()> run;
    };
    const Operation operations[] = {
        {"register", Name::user_regist, [&] { model->onUserRegist(kPhone, "Reg12345", "654321"); }},
        {"resetPassword", Name::user_resetpassword, [&] { model->onUserReset(kPhone, "New12345", "111111"); }},
        {"changePassword", Name::user_modifypassword, [&] { model->modifyPassword("Old12345", "New12345"); }},
    };
    for (const auto& operation : operations) {
        LogCapture capture;
        // Each of the three operations posts its own notification with -5 when the cipher fails.
        EXPECT_EQ(codeOf(sendAndAwait(operation.notification, operation.run)), -5) << operation.command;
        EXPECT_THAT(capture.take(), ContainsRegex(R"(\[E\] Password cipher failed.*\[QVUserModel\.cpp:[0-9]+\])"))
            << operation.command;
    }
    settings.set("/cipher/key", key);

    syncWithServer();
    // None of the three commands reached the server, and the login held before survives.
    for (const auto& operation : operations) EXPECT_THAT(sim->requests(operation.command), IsEmpty()) << operation.command;
    EXPECT_TRUE(model->isLogin());
}

} // namespace
