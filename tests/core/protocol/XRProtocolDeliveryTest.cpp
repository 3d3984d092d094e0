/*
 * Checks how XRProtocol delivers results rather than what the results contain. A result answered
 * at once still arrives on a later run-loop turn. A kick-out notification comes before the
 * callback. Requests waiting on a session renewal go out before the first callback. Replies that
 * arrive after the protocol or delegate is gone call nothing. It also checks the timing lines
 * written for each command, and that statistics uploads send their records' dictionaries and only
 * log the outcome. A ReplyGate holds replies back wherever the order of events matters.
 */
#include "core/foundation/FileManager.h"
#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/stats/QVStatsAppInfo.h"
#include "core/foundation/stats/QVStatsEvent.h"
#include "tests/core/protocol/ProtocolTest.h"
#include "tests/support/LogCapture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

using ::testing::_;

namespace {

using Json = nlohmann::json;

class XRProtocolDeliveryTest : public ProtocolTest {};

TEST_F(XRProtocolDeliveryTest, AnImmediateAnswerStillArrivesOnALaterTurn) {
    int calls = 0;
    EXPECT_CALL(*delegate_, onChangePasswordResult(IsResult(-6, ""))).WillOnce([&] { ++calls; });
    protocol_->changePassword("zhangsan", "a", "b"); // no session: the session layer answers at once
    // The callback must not run inside changePassword. It is posted, and runs only when the loop
    // turns.
    EXPECT_EQ(calls, 0);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    // The request never reached the simulator.
    EXPECT_EQ(sim_->requestCount("changePassword"), 0u);
}

TEST_F(XRProtocolDeliveryTest, KickOutIsAnnouncedBeforeTheCallback) {
    std::vector<std::string> order;
    auto token = std::make_shared<int>(0);
    QVNotificationHelper::addObserver(
        token, [&](const base::Notification&) { order.push_back("user_kickout"); },
        QVNotificationName::user_kickout);
    // The server's -2 must reach the delegate as -11 with the server's text, and the user_kickout
    // notification must be posted first.
    sim_->queueReply("login", {{"statusCode", -2}, {"statusMessage", "您的账号已在别处登录"}});
    EXPECT_CALL(*delegate_, onLoginResult(IsResult(-11, "您的账号已在别处登录"), ::testing::_)).WillOnce([&] {
        order.push_back("onLoginResult");
    });
    protocol_->login(kLoginName, kPassword, std::nullopt);
    ASSERT_TRUE(await([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"user_kickout", "onLoginResult"}));
    // The observer is removed using the raw pointer of the same token it was added with.
    QVNotificationHelper::removeObserver(token.get());
}

TEST_F(XRProtocolDeliveryTest, AWaitingRequestIsSentBeforeTheCallback) {
    login("S1");
    // Both password changes meet an expired session; the renewal waits at
    // the gate, so the second one waits for it in the session layer.
    auto expired = std::make_shared<std::atomic<int>>(2);
    sim_->setHandler("changePassword", [expired](const sim::RecordedRequest&) {
        // fetch_sub returns 2 and then 1, so the first two replies report an expired session with
        // -200. From the third reply on it returns 0 or less, and the reply succeeds.
        return expired->fetch_sub(1) > 0 ? Json{{"statusCode", -200}} : Json{{"statusCode", 0}};
    });
    auto gate = std::make_shared<ReplyGate>();
    sim_->setHandler("login", [gate](const sim::RecordedRequest&) {
        gate->wait();
        return Json{{"statusCode", 0}, {"sessionId", "S2"}};
    });
    std::vector<std::size_t> waitingAtCallback;
    EXPECT_CALL(*delegate_, onChangePasswordResult(IsResult(0, ""))).Times(2).WillRepeatedly([&] {
        waitingAtCallback.push_back(protocol_->httpService()->pendingRequestCount());
    });
    protocol_->changePassword("zhangsan", "a", "b");
    protocol_->changePassword("zhangsan", "c", "d");
    // One pending request means the renewal login is held at the gate while both password changes
    // wait for it.
    ASSERT_TRUE(await([&] { return protocol_->httpService()->pendingRequestCount() == 1; }));
    gate->open();
    ASSERT_TRUE(await([&] { return waitingAtCallback.size() == 2; }));
    // When the first callback came, the waiting request had already gone out.
    EXPECT_EQ(waitingAtCallback, (std::vector<std::size_t>{0, 0}));
    // Two expired attempts plus two retries make four changePassword requests.
    EXPECT_EQ(sim_->requestCount("changePassword"), 4u);
}

TEST_F(XRProtocolDeliveryTest, RepliesAfterTheProtocolIsGoneAreDropped) {
    EXPECT_CALL(*delegate_, onResetPasswordResult(_)).Times(0);
    sim_->setReply("resetPassword", {{"statusCode", 0}});
    protocol_->resetPassword("13800000000", "cipher", "123456");
    // The protocol is destroyed before the reply can be handled. The Times(0) above fails the test
    // if a callback still arrives.
    protocol_.reset();
    ASSERT_TRUE(sim_.waitForRequests(1));
    settle();
}

TEST_F(XRProtocolDeliveryTest, RepliesAfterTheDelegateIsGoneAreDropped) {
    // The delegate goes while the reply is on its way. The protocol holds it
    // weakly, so it is gone at once and the reply, handled as ever (its
    // timing line is written), calls nothing.
    auto calls = std::make_shared<int>(0);
    ON_CALL(*delegate_, onResetPasswordResult(_)).WillByDefault([calls](const auto&) { ++*calls; });
    auto gate = std::make_shared<ReplyGate>();
    sim_->setHandler("resetPassword", [gate](const sim::RecordedRequest&) {
        gate->wait();
        return Json{{"statusCode", 0}};
    });
    const auto rawLog = std::filesystem::path(FileManager::getLogsDirPath()) / Logger::kRawFileName;
    // The raw log is removed first, so the timing line found below can only come from this
    // request.
    std::filesystem::remove(rawLog);
    protocol_->resetPassword("13800000000", "cipher", "123456");
    ASSERT_TRUE(sim_.waitForRequests(1));

    std::weak_ptr<MockProtocolDelegate> weak = delegate_;
    delegate_.reset();
    // Nothing else keeps the delegate alive, so the protocol's weak reference is already empty
    // when the gate opens.
    EXPECT_TRUE(weak.expired());
    gate->open();
    ASSERT_TRUE(await([&] {
        std::ifstream in(rawLog);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("[http_test] resetPassword ") != std::string::npos;
    }));
    base::RunLoop::main().runUntilIdle(); // the callback's turn
    EXPECT_EQ(*calls, 0);
}

// What the console shows while `run` runs and the loop waits until `done`
// holds for what it shows so far.
std::string consoleWhile(const std::function<void()>& run, const std::function<bool(const std::string&)>& done) {
    // The capture spans both the command and the wait, so lines written while the reply is handled
    // are included.
    LogCapture log;
    run();
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return done(log.text()); }));
    return log.take();
}

TEST_F(XRProtocolDeliveryTest, EveryCommandWritesItsTimingLine) {
    sim_->setReply("resetPassword", {{"statusCode", 0}});
    bool called = false;
    EXPECT_CALL(*delegate_, onResetPasswordResult(_)).WillOnce([&] { called = true; });
    const std::string out =
        consoleWhile([&] { protocol_->resetPassword("13800000000", "cipher", "123456"); },
                     [&](const std::string& shown) {
                         return called && shown.find("[I] [http_test] resetPassword ") != std::string::npos;
                     });
    // The command must write both a verbose line and an info line tagged http_test.
    EXPECT_NE(out.find("[V] [http_test] resetPassword "), std::string::npos) << out;
    EXPECT_NE(out.find("[I] [http_test] resetPassword "), std::string::npos) << out;
}

TEST_F(XRProtocolDeliveryTest, StatisticsUploadsCarryTheirRecordsAndAreOnlyLogged) {
    login("S1");
    sim_->setReply("sendDataLog", {{"statusCode", 0}});
    // sendLoginDataLog is answered with status 9 so that its failure path gets logged.
    sim_->setReply("sendLoginDataLog", {{"statusCode", 9}});
    auto info = std::make_shared<QVStatsAppInfo>();
    info->sessId = "uuid#1";
    auto event = std::make_shared<QVStatsEvent>();
    event->sessId = "uuid#1";
    event->pageId = 129;
    event->controlId = 34;
    const std::string out = consoleWhile(
        [&] {
            protocol_->sendAppInfo(info);
            protocol_->sendStatsEvent(event);
        },
        [&](const std::string& shown) { // both replies handled
            return shown.find("Stats: send app info succeed") != std::string::npos &&
                   shown.find("Stats: send event failed") != std::string::npos;
        });
    // Each upload's body is exactly its record's dictionary, with no session or message fields
    // added.
    EXPECT_EQ(lastBody("sendDataLog"), info->toDictionary());
    EXPECT_EQ(lastBody("sendLoginDataLog"), event->toDictionary());
    EXPECT_FALSE(lastBody("sendDataLog").contains("messageId"));
    EXPECT_FALSE(lastBody("sendLoginDataLog").contains("sessionId"));
    EXPECT_NE(out.find("[http_test] sendDataLog "), std::string::npos) << out;
    // The replies are only logged: success with the record's text form.
    EXPECT_NE(out.find("[D] Stats: send app info succeed, {"), std::string::npos) << out;
    EXPECT_NE(out.find("sessId = uuid#1, "), std::string::npos) << out;
    // The failure line carries the server's status 9.
    EXPECT_NE(out.find("[E] Stats: send event failed, 9, event id: 4"), std::string::npos) << out;
}

} // namespace
