/*
 * Tests XRProtocol's access commands, page addresses and statistics replies on the ProtocolTest
 * fixture against the in-process simulator. A test scripts replies with setReply or queueReply and
 * calls one protocol method. It then waits on the main run loop until a delegate expectation
 * fires, the request count grows or a log line appears. Then it compares the recorded request
 * body, or the result code and message the delegate got. Several cases pin down status remapping,
 * such as a refused registration turning into -4, and the user id that logins hand to
 * BRQStatistics.
 */
#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/stats/QVStatsAppInfo.h"
#include "core/foundation/stats/QVStatsEvent.h"
#include "tests/support/LogCapture.h"
#include "tests/core/protocol/ProtocolTest.h"

using ::testing::_;
using ::testing::Eq;
using ::testing::Optional;

namespace {

using Json = nlohmann::json;

// An empty subclass gives these tests their own fixture name while sharing ProtocolTest's SetUp,
// TearDown, login and await.
class XRProtocolAccessTest : public ProtocolTest {};

// These requests are sent without logging in. The expected bodies show that the registration code
// request carries an empty sessionId and the reset code request none. Login adds cid only when a
// push token is given.
TEST_F(XRProtocolAccessTest, RequestsGoOutWithTheirExactFields) {
    const struct {
        const char* name;
        std::function<void(XRProtocol&)> send;
        std::string command;
        Json body;
    } cases[] = {
        {"registration code: an empty session id",
         [](XRProtocol& p) { p.getVerifyCode("13800000001", 1); }, "getVfcodeForRegister",
         {{"messageId", "getVfcodeForRegister"}, {"phonenumber", "13800000001"}, {"sessionId", ""}}},
        {"reset code: no session id",
         [](XRProtocol& p) { p.getVerifyCode("13800000002", 2); }, "getVfcodeForResetPassword",
         {{"messageId", "getVfcodeForResetPassword"}, {"phonenumber", "13800000002"}}},
        {"registration: channel 3",
         [](XRProtocol& p) { p.registerUser("13800000003", "cipher1", "111111"); }, "register",
         {{"messageId", "register"},
          {"channel", "3"},
          {"phonenumber", "13800000003"},
          {"password", "cipher1"},
          {"vfcode", "111111"}}},
        {"password reset",
         [](XRProtocol& p) { p.resetPassword("13800000004", "cipher2", "222222"); }, "resetPassword",
         {{"messageId", "resetPassword"}, {"phonenumber", "13800000004"}, {"password", "cipher2"}, {"vfcode", "222222"}}},
        {"login with a push token",
         [](XRProtocol& p) { p.login("13800000005", "cipher3", std::string("a1b2c3")); }, "login",
         {{"messageId", "login"},
          {"loginname", "13800000005"},
          {"password", "cipher3"},
          {"imei", QVDeviceUtils::getUUID()},
          {"ostype", 1},
          {"cid", "a1b2c3"}}},
        {"login without a push token: no cid",
         [](XRProtocol& p) { p.login("zhangsan", "cipher4", std::nullopt); }, "login",
         {{"messageId", "login"},
          {"loginname", "zhangsan"},
          {"password", "cipher4"},
          {"imei", QVDeviceUtils::getUUID()},
          {"ostype", 1}}},
    };
    // sent counts requests over all cases, so waitForRequests(++sent) waits until this case's
    // request is recorded; after the third case it waits for a total of 3.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        // Each command gets a non-zero statusCode reply; only the outgoing path and body are
        // checked, not the callback.
        sim_->setReply(c.command, {{"statusCode", 9}});
        c.send(*protocol_);
        ASSERT_TRUE(sim_.waitForRequests(++sent)) << c.name;
        const auto request = sim_->lastRequest(c.command);
        ASSERT_TRUE(request) << c.name;
        // Each command is posted under /message/ followed by its command id.
        EXPECT_EQ(request->path, "/message/" + c.command) << c.name;
        EXPECT_EQ(request->params, c.body) << c.name;
    }
}

TEST_F(XRProtocolAccessTest, PasswordChangeCarriesTheSession) {
    // Logging in first gives the session layer S1, which changePassword's body must carry.
    login("S1");
    sim_->setReply("changePassword", {{"statusCode", 0}});
    bool called = false;
    EXPECT_CALL(*delegate_, onChangePasswordResult(IsResult(0, ""))).WillOnce([&] { called = true; });
    protocol_->changePassword("zhangsan", "old-cipher", "new-cipher");
    ASSERT_TRUE(await([&] { return called; }));
    EXPECT_EQ(lastBody("changePassword"), (Json{{"messageId", "changePassword"},
                                                 {"loginname", "zhangsan"},
                                                 {"origpassword", "old-cipher"},
                                                 {"newpassword", "new-cipher"},
                                                 {"sessionId", "S1"}}));
}

// The aim picks the reading: on aim 1 a success takes the code from vfcode and the message from
// vfcode. On aim 2 both take statusMessage. Status 1 becomes -4 only on aim 1. Other failures keep
// their status, and the code is nullopt.
TEST_F(XRProtocolAccessTest, VerificationCodeRepliesByAim) {
    const struct {
        const char* name;
        std::int64_t aim;
        Json reply;
        std::int32_t result;
        std::string message;
        std::optional<std::string> code;
    } cases[] = {
        {"registration code read from vfcode", 1,
         {{"statusCode", 0}, {"statusMessage", "ok"}, {"vfcode", "123456"}}, 0, "123456", "123456"},
        {"reset code answers the server's message", 2, {{"statusCode", 0}, {"statusMessage", "短信已发送"}}, 0,
         "短信已发送", "短信已发送"},
        {"registration refused with status 1", 1, {{"statusCode", 1}, {"statusMessage", "手机号已注册"}}, -4,
         "手机号已注册", std::nullopt},
        {"status 1 stays on a reset", 2, {{"statusCode", 1}, {"statusMessage", "未注册"}}, 1, "未注册", std::nullopt},
        {"another failure", 1, {{"statusCode", 6}, {"statusMessage", "太频繁"}}, 6, "太频繁", std::nullopt},
    };
    for (const auto& c : cases) {
        // Aim 1 queues the reply on getVfcodeForRegister; any other aim queues it on
        // getVfcodeForResetPassword.
        sim_->queueReply(c.aim == 1 ? "getVfcodeForRegister" : "getVfcodeForResetPassword", c.reply);
        bool called = false;
        EXPECT_CALL(*delegate_, onGetVerifyCodeResult(IsResult(c.result, c.message), c.aim, Eq(c.code)))
            .WillOnce([&] { called = true; });
        protocol_->getVerifyCode("13800000000", c.aim);
        // EXPECT rather than ASSERT lets later cases run after a timeout; clearing expectations
        // afterwards keeps one case's expectation from matching the next callback.
        EXPECT_TRUE(await([&] { return called; })) << c.name;
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }
}

// Only status 4 is remapped, to -4. Status 0 and status 5 pass as they are, and statusMessage
// reaches the delegate on success too.
TEST_F(XRProtocolAccessTest, RegistrationRemapsStatus4AndAlwaysCarriesTheMessage) {
    const struct {
        Json reply;
        std::int32_t result;
        std::string message;
    } cases[] = {
        {{{"statusCode", 0}, {"statusMessage", "注册成功"}}, 0, "注册成功"},
        {{{"statusCode", 4}, {"statusMessage", "已注册"}}, -4, "已注册"},
        {{{"statusCode", 5}, {"statusMessage", "验证码错误"}}, 5, "验证码错误"},
    };
    for (const auto& c : cases) {
        sim_->queueReply("register", c.reply);
        bool called = false;
        EXPECT_CALL(*delegate_, onRegisterResult(IsResult(c.result, c.message))).WillOnce([&] { called = true; });
        protocol_->registerUser("13800000000", "cipher", "123456");
        EXPECT_TRUE(await([&] { return called; })) << c.message;
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }
}

TEST_F(XRProtocolAccessTest, ResetFailureKeepsTheServersMessage) {
    sim_->queueReply("resetPassword", {{"statusCode", 3}, {"statusMessage", "验证码错误"}});
    bool called = false;
    EXPECT_CALL(*delegate_, onResetPasswordResult(IsResult(3, "验证码错误"))).WillOnce([&] { called = true; });
    protocol_->resetPassword("13800000000", "cipher", "123456");
    EXPECT_TRUE(await([&] { return called; }));
}

// With network status 0 the reset gets result -2 and an empty message. Because the wait is an
// EXPECT, the status is always set back to 2 at the end.
TEST_F(XRProtocolAccessTest, FailuresStillCallBack) {
    sim::SimHarness::setNetworkStatus(0);
    bool called = false;
    EXPECT_CALL(*delegate_, onResetPasswordResult(IsResult(-2, ""))).WillOnce([&] { called = true; });
    protocol_->resetPassword("13800000000", "cipher", "123456");
    EXPECT_TRUE(await([&] { return called; }));
    sim::SimHarness::setNetworkStatus(2);
}

// The statistics events that the server received, by their user id.
std::vector<std::string> eventUsers(sim::SimHarness& sim) {
    // A request with no userId field gives "?", so it stays apart from one that sent an empty
    // string.
    std::vector<std::string> users;
    for (const auto& request : sim->requests("sendLoginDataLog")) users.push_back(request.params.value("userId", "?"));
    return users;
}

// The id is the logged-in user's: a login reply sets it, the end of the
// session takes it back, so that the next person's events carry none.
TEST_F(XRProtocolAccessTest, LoginHandsItsUserIdToTheStatisticsUntilTheSessionEnds) {
    // initialize routes events through this protocol, and ProtocolTest's TearDown resets it to
    // nullptr. Clearing the user id drops any id an earlier test left.
    BRQStatistics::initialize(protocol_);
    BRQStatistics::setUserID(std::nullopt);
    sim_->setReply("sendLoginDataLog", {{"statusCode", 0}});
    // One event at a time: events in flight together may reach the server in
    // any order.
    std::size_t events = 0;
    // Waiting until the server holds exactly `events` requests keeps the events in order, so the
    // i-th user id in eventUsers belongs to the i-th event.
    const auto sendEvent = [&] {
        BRQStatistics::sendEvent(QVStatsActions::LoginLogin);
        ++events;
        ASSERT_TRUE(await([&] { return sim_->requestCount("sendLoginDataLog") == events; }));
    };
    // The expected result is the reply's statusCode and its statusMessage, or an empty message
    // when the reply has none.
    const auto loginAndSend = [&](const Json& reply, std::int32_t result) {
        sim_->queueReply("login", reply);
        bool called = false;
        EXPECT_CALL(*delegate_, onLoginResult(IsResult(result, reply.value("statusMessage", "")), ::testing::_))
            .WillOnce([&] { called = true; });
        protocol_->login(kLoginName, kPassword, std::nullopt);
        ASSERT_TRUE(await([&] { return called; }));
        sendEvent();
    };

    sendEvent();
    // userId comes as the number 10086 and is expected on the event as the string "10086".
    loginAndSend({{"statusCode", 0}, {"sessionId", "S1"}, {"userId", 10086}}, 0);
    loginAndSend({{"statusCode", 8}, {"statusMessage", "密码错误"}, {"userId", "999"}}, 8);
    loginAndSend({{"statusCode", 0}, {"sessionId", "S1"}}, 0);
    loginAndSend({{"statusCode", 0}, {"sessionId", "S2"}, {"userId", "10087"}}, 0);
    // Ending the session takes the user id back, so the event after it carries an empty one.
    protocol_->resetSession();
    sendEvent();

    // Trace: before any login ""; after 10086 "10086"; a failed login (8) leaves "10086"; a
    // successful login with no userId clears it to ""; S2 sets "10087"; resetSession clears it.
    EXPECT_EQ(eventUsers(sim_), (std::vector<std::string>{"", "10086", "10086", "", "10087", ""}));
}

// A statistics record's reply is only logged: a success at D with the
// record's text form, a failure at E with the result code.
TEST_F(XRProtocolAccessTest, StatisticsRepliesAreLoggedByTheirOutcome) {
    // Both records carry sessId uuid#1, so a success line, which prints the record's text form,
    // can be checked for "sessId = uuid#1, ".
    auto info = std::make_shared<QVStatsAppInfo>();
    info->sessId = "uuid#1";
    auto event = std::make_shared<QVStatsEvent>();
    event->sessId = "uuid#1";
    event->eventId = 4;
    struct Case {
        const char* name;
        const char* command;
        std::int32_t status;
        std::function<void()> send;
        std::string line;
        std::string notLogged;
    } cases[] = {
        {"app info taken", "sendDataLog", 0, [&] { protocol_->sendAppInfo(info); },
         "[D] Stats: send app info succeed, {", "send app info failed"},
        {"app info refused", "sendDataLog", 9, [&] { protocol_->sendAppInfo(info); },
         "[E] Stats: send app info failed, 9", "send app info succeed"},
        {"event taken", "sendLoginDataLog", 0, [&] { protocol_->sendStatsEvent(event); },
         "[D] Stats: send event succeed, {", "send event failed"},
        {"event refused", "sendLoginDataLog", 9, [&] { protocol_->sendStatsEvent(event); },
         "[E] Stats: send event failed, 9, event id: 4", "send event succeed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case keeps the previous case's lines from matching.
        LogCapture log;
        sim_->queueReply(c.command, {{"statusCode", c.status}});
        c.send();
        // The log line comes only once the reply is handled, so the test waits for it on the run
        // loop rather than checking right after the send.
        ASSERT_TRUE(await([&] { return log.contains(c.line); })) << log.text();
        EXPECT_FALSE(log.contains(c.notLogged)) << log.text();
        // The sessId check binds only on success; for a failure the `c.status != 0` part makes it
        // pass.
        EXPECT_TRUE(log.contains("sessId = uuid#1, ") || c.status != 0) << log.text();
    }
}

TEST_F(XRProtocolAccessTest, PageRenewalAnswersTheNewAddress) {
    login("S1");
    // This address is built while the session is S1.
    const auto page = protocol_->queryRechargeWebSite(100.0);
    ASSERT_TRUE(page);
    // The renewal is a fresh login whose reply moves the session to S2.
    sim_->queueReply("login", {{"statusCode", 0}, {"sessionId", "S2"}});
    bool called = false;
    std::optional<std::string> updated;
    // The callback is expected to echo the original address as its second argument and to give the
    // rebuilt one as the third.
    EXPECT_CALL(*delegate_, onRequestUrlUpdateResult(IsResult(0, ""), *page, _))
        .WillOnce([&](auto&, auto&, const std::optional<std::string>& url) {
            updated = url;
            called = true;
        });
    protocol_->reloginForRequest(*page);
    ASSERT_TRUE(await([&] { return called; }));
    ASSERT_TRUE(updated);
    // The renewed address must equal what queryRechargeWebSite builds now with S2.
    EXPECT_EQ(*updated, protocol_->queryRechargeWebSite(100.0));
    EXPECT_NE(updated->find("sessionId=S2"), std::string::npos) << *updated;
}

TEST_F(XRProtocolAccessTest, PageRenewalFailures) {
    login("S1");
    const struct {
        const char* name;
        Json renewal;
        std::string url;
        std::int32_t result;
    } cases[] = {
        {"the renewal is refused", {{"statusCode", 5}, {"statusMessage", "x"}}, *protocol_->queryBindCardWebSite(), -6},
        {"the address has no session id", {{"statusCode", 0}, {"sessionId", "S3"}},
         QVUrlManager::getBaseUrl() + "start-bindCard?a=1", -8},
    };
    for (const auto& c : cases) {
        // Logging in again per case restores S1 and takes the login reply queued here, so the
        // renewal gets the reply queued next.
        login("S1");
        sim_->queueReply("login", c.renewal);
        bool called = false;
        EXPECT_CALL(*delegate_, onRequestUrlUpdateResult(IsResult(c.result, ""), c.url, Eq(std::nullopt)))
            .WillOnce([&] { called = true; });
        protocol_->reloginForRequest(c.url);
        EXPECT_TRUE(await([&] { return called; })) << c.name;
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }
}

TEST_F(XRProtocolAccessTest, PageAddressesNeedASession) {
    // Before any login each page address is nullopt.
    EXPECT_EQ(protocol_->queryBindCardWebSite(), std::nullopt);
    EXPECT_EQ(protocol_->queryCashWebSite(10.0), std::nullopt);
    EXPECT_EQ(protocol_->quaryInvestProtocolWithLoanInvestorId("77"), std::nullopt);
    login("S1");
    EXPECT_TRUE(protocol_->queryBindCardWebSite());
    EXPECT_TRUE(protocol_->resetPayPassword());
    const auto agreement = protocol_->quaryInvestProtocolWithLoanInvestorId("77");
    ASSERT_TRUE(agreement);
    EXPECT_NE(agreement->find("debt/debtAgreementOut?sessionId=S1&loanInvestorId=77"), std::string::npos);
    // With no coupon, couponsId is expected last and empty.
    const auto invest = protocol_->queryInvestmentUrl(12, std::nullopt, 5000);
    ASSERT_TRUE(invest);
    EXPECT_TRUE(invest->ends_with("couponsId=")) << *invest;
}

TEST_F(XRProtocolAccessTest, WithdrawalAddressCarriesTheHeldLimits) {
    login("S1");
    protocol_->setMaxCash(50000);
    protocol_->setMinCash(100);
    protocol_->setCanCashCount(3);
    // The address carries the held limits. The amount is expected with six decimals, so 200.5
    // appears as 200.500000.
    const auto cash = protocol_->queryCashWebSite(200.5);
    ASSERT_TRUE(cash);
    EXPECT_NE(cash->find("start-cash?sessionId=S1&transAmt=200.500000&maxCash=50000&minCash=100&usableCashCount=3"),
              std::string::npos)
        << *cash;
}

} // namespace
