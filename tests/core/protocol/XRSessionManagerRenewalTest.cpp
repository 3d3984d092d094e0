// Silent renewal of an expired session, and the requests that wait for it.
#include "tests/core/protocol/SessionLayerTest.h"

#include "core/foundation/QVDeviceUtils.h"

namespace {

using Json = nlohmann::json;

// The fixture keeps, in send order, the gate and answer of each request that is meant to wait for
// a renewal.
class SessionRenewalTest : public SessionLayerTest {
protected:
    // Sends `command` (answered -200 once it passes its gate) and waits until
    // it waits for the renewal.
    AnswerPtr sendAndLetItWait(const std::string& command) {
        auto gate = expireOnceAtGate(command);
        const auto before = sim_->requestCount();
        auto answer = send(command);
        // Waiting until the sim has the request guarantees it is held at its gate before the test
        // goes on.
        EXPECT_TRUE(sim_.waitForRequests(before + 1));
        waiting_.push_back({gate, answer});
        return answer;
    }
    // Lets the held requests meet the expired session, one after the other.
    void expireWaitingRequests() {
        // Gates open one at a time, and each time the test waits for the pending count to grow by
        // one, so the queue order matches the send order; opening them together would let replies
        // arrive in any order.
        for (auto& [gate, answer] : waiting_) {
            const auto before = manager_->pendingRequestCount();
            gate->open();
            ASSERT_TRUE(base::RunLoop::main().runUntil(
                [&] { return manager_->pendingRequestCount() == before + 1; }));
            // A queued request gets no answer until the renewal ends.
            EXPECT_EQ(answer->calls, 0);
        }
    }
    // Starts a renewal held at its gate, by a getMyAccount answered -200.
    AnswerPtr startRenewal() {
        // The login count is taken first so the wait below can require exactly one more login, the
        // renewal, held at the server by holdRenewal's gate.
        const auto logins = sim_->requestCount("login");
        sim_->queueReply("getMyAccount", {{"statusCode", -200}});
        auto answer = send("getMyAccount");
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] {
            return manager_->sessionStatus() == XRSessionManager::kStatusRenewing &&
                   sim_->requestCount("login") == logins + 1;
        }));
        return answer;
    }

    std::vector<std::pair<std::shared_ptr<Gate>, AnswerPtr>> waiting_;
};

// A -100 starts a renewal just as -200 does. The renewal login resends the stored login name and
// password together with the device UUID, and the request is then repeated under S2.
TEST_F(SessionRenewalTest, ExpiredSessionIsRenewedSilentlyAndTheRequestResent) {
    login("S1");
    sim_->queueReply("getMyAccount", {{"statusCode", -100}});
    sim_->setReply("getMyAccount", {{"statusCode", 0}, {"account", "a"}});
    sim_->setReply("login", {{"statusCode", 0}, {"sessionId", "S2"}});
    auto answer = send("getMyAccount");
    ASSERT_TRUE(await(answer));
    settle(4);
    EXPECT_EQ(answer->calls, 1); // the -200 never reached it
    EXPECT_EQ(answer->code, 0);
    EXPECT_EQ(answer->reply["account"], "a");

    EXPECT_EQ(commands(), (std::vector<std::string>{"login", "getMyAccount", "login", "getMyAccount"}));
    EXPECT_EQ(sessionsOf("getMyAccount"), (std::vector<std::string>{"S1", "S2"}));
    const auto renewal = sim_->requests("login").at(1);
    EXPECT_EQ(renewal.path, "/message/login");
    EXPECT_EQ(renewal.params, (Json{{"loginname", kLoginName},
                                    {"password", kPassword},
                                    {"deviceid", QVDeviceUtils::getUUID()},
                                    {"messageId", "login"}}));
    EXPECT_EQ(manager_->sessionId(), "S2");
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusValid);
    EXPECT_EQ(manager_->loginName(), kLoginName);
}

// With the renewal held, the counts trace as 1 login, 3 held requests, the trigger and the renewal
// login, which makes 6. After that the trigger goes out first, then the queue newest first, each
// one only after the previous reply, for 10 requests in all.
TEST_F(SessionRenewalTest, WaitingRequestsGoOutNewestFirstOnePerReply) {
    login("S1");
    auto first = sendAndLetItWait("getUserScore");
    auto second = sendAndLetItWait("getScoreList");
    auto third = sendAndLetItWait("getRedMoneyList");
    auto renewal = holdRenewal("S2");
    sim_->setReply("getMyAccount", {{"statusCode", 0}});
    auto trigger = startRenewal();
    expireWaitingRequests();

    renewal->open();
    ASSERT_TRUE(awaitAll({trigger, first, second, third}));
    for (const auto& answer : {trigger, first, second, third}) {
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->code, 0);
    }
    EXPECT_EQ(third->reply["command"], "getRedMoneyList");

    const auto all = sim_->requests();
    ASSERT_EQ(all.size(), 10u);
    // login, the three held, getMyAccount, the renewal, then one per reply
    std::vector<std::string> after;
    for (std::size_t i = 6; i < all.size(); ++i)
        after.push_back(all[i].command + "@" + all[i].params.value("sessionId", ""));
    EXPECT_EQ(after, (std::vector<std::string>{"getMyAccount@S2", "getRedMoneyList@S2", "getScoreList@S2",
                                               "getUserScore@S2"}));
    EXPECT_EQ(manager_->pendingRequestCount(), 0u);
}

TEST_F(SessionRenewalTest, KickOutStopsTheChainOfWaitingRequests) {
    login("S1");
    auto waiting = sendAndLetItWait("getUserScore");
    auto renewal = holdRenewal("S2");
    // The resent trigger is answered -2, which the manager answers to the caller as -11 and which
    // stops the chain; getUserScore is neither answered nor resent.
    sim_->setReply("getMyAccount", {{"statusCode", -2}});
    auto trigger = startRenewal();
    expireWaitingRequests();

    renewal->open();
    ASSERT_TRUE(await(trigger));
    settle(5);
    EXPECT_EQ(trigger->code, -11);
    EXPECT_EQ(waiting->calls, 0);
    EXPECT_EQ(sim_->requestCount("getUserScore"), 1u);

    login("T1"); // a new session: what waited for the old one is not sent under it
    // The new login answers the old session's waiting request -6 synchronously, inside login(),
    // without sending it.
    EXPECT_EQ(waiting->calls, 1);
    EXPECT_EQ(waiting->code, -6);
    EXPECT_EQ(sim_->requestCount("getUserScore"), 1u);
}

// Status 1 on the renewal answers every waiting request -6 with a null reply and clears the
// session and its credentials. A later send is answered -6 at once.
TEST_F(SessionRenewalTest, FailedRenewalAnswersEveryWaitingRequestAndForgetsTheSession) {
    login("S1");
    auto waiting = sendAndLetItWait("getUserScore");
    auto renewal = holdRenewalReply({{"statusCode", 1}, {"statusMessage", "密码错误"}});
    auto trigger = startRenewal();
    expireWaitingRequests();

    renewal->open();
    ASSERT_TRUE(awaitAll({trigger, waiting}));
    for (const auto& answer : {trigger, waiting}) {
        EXPECT_EQ(answer->code, -6);
        EXPECT_TRUE(answer->reply.is_null());
    }
    EXPECT_EQ(manager_->pendingRequestCount(), 0u);
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
    EXPECT_FALSE(manager_->sessionId());
    EXPECT_FALSE(manager_->loginName());
    EXPECT_FALSE(manager_->password());
    EXPECT_EQ(send("getMyAccount")->code, -6);

    // Nothing is sent later, not even after the next login.
    login("S3");
    settle(5);
    EXPECT_EQ(sim_->requestCount("getUserScore"), 1u);
}

// A success status without a sessionId is treated as a refusal: -6, and getMyAccount is not
// resent.
TEST_F(SessionRenewalTest, RenewalThatGivesNoSessionIdCountsAsFailed) {
    login("S1");
    sim_->queueReply("getMyAccount", {{"statusCode", -200}});
    sim_->setReply("login", {{"statusCode", 0}});
    auto answer = send("getMyAccount");
    ASSERT_TRUE(await(answer));
    EXPECT_EQ(answer->code, -6);
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
    EXPECT_EQ(sim_->requestCount("getMyAccount"), 1u);
}

// A resend that meets -200 again is not renewed a second time: it is answered -6 after exactly
// four commands.
TEST_F(SessionRenewalTest, RequestIsRenewedOnlyOnce) {
    login("S1");
    sim_->setReply("getMyAccount", {{"statusCode", -200}});
    sim_->setReply("login", {{"statusCode", 0}, {"sessionId", "S2"}});
    auto answer = send("getMyAccount");
    ASSERT_TRUE(await(answer));
    settle(4);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->code, -6);
    EXPECT_TRUE(answer->reply.is_null());
    EXPECT_EQ(commands(), (std::vector<std::string>{"login", "getMyAccount", "login", "getMyAccount"}));
}

// With no login there are no credentials, so a -200 is answered -6 and no login is sent.
TEST_F(SessionRenewalTest, ExpiredWithoutCredentialsGetsMinusSixAndSendsNoLogin) {
    sim_->setReply("queryBannerList", {{"statusCode", -200}});
    auto answer = send("queryBannerList");
    ASSERT_TRUE(await(answer));
    settle(1);
    EXPECT_EQ(answer->code, -6);
    EXPECT_EQ(commands(), std::vector<std::string>{"queryBannerList"});
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
}

TEST_F(SessionRenewalTest, RenewalThatMeetsNoNetworkFails) {
    login("S1");
    auto gate = expireOnceAtGate("getMyAccount");
    auto answer = send("getMyAccount");
    ASSERT_TRUE(sim_.waitForRequests(2));
    // Network status 0 set before the -200 is delivered stops the renewal login from being sent;
    // the caller gets -6 and a network error toast.
    sim::SimHarness::setNetworkStatus(0); // gone while the reply travels
    gate->open();
    ASSERT_TRUE(await(answer));
    EXPECT_EQ(answer->code, -6);
    EXPECT_EQ(toast(), kNetworkErrorText);
    EXPECT_EQ(sim_->requestCount("login"), 1u);
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
}

TEST_F(SessionRenewalTest, ResetSessionAnswersWaitingRequestsAndTheRunningRenewalIsNotTaken) {
    login("S1");
    auto waiting = sendAndLetItWait("getUserScore");
    auto renewal = holdRenewal("S2");
    auto trigger = startRenewal();
    expireWaitingRequests();

    // resetSession answers the queued request -6 synchronously and empties the queue, while the
    // renewal login is still held at the server.
    manager_->resetSession();
    EXPECT_EQ(waiting->calls, 1);
    EXPECT_EQ(waiting->code, -6);
    EXPECT_EQ(manager_->pendingRequestCount(), 0u);

    // The S2 reply that arrives after the reset is discarded, so no session is taken and nothing
    // is resent.
    renewal->open();
    ASSERT_TRUE(await(trigger));
    EXPECT_EQ(trigger->code, -6);
    EXPECT_FALSE(manager_->sessionId());
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
    settle(4);
    EXPECT_EQ(sim_->requestCount("getMyAccount"), 1u);
    EXPECT_EQ(sim_->requestCount("getUserScore"), 1u);
}

// A renewal whose login still waits in the transport at the logout never
// goes out: the server gets no login with the credentials of the user who
// left, only the next user's.
TEST_F(SessionRenewalTest, ARenewalStillInTheTransportAtTheLogoutNeverGoesOut) {
    login("S1");
    // holdTransport keeps the login that refetchSession starts inside the transport, so it has not
    // reached the sim when resetSession runs.
    auto transport = holdTransport();
    auto renewal = std::make_shared<Answer>();
    manager_->refetchSession(recorder(renewal));
    manager_->resetSession();
    EXPECT_EQ(renewal->calls, 1);
    EXPECT_EQ(renewal->code, -6);
    // The transport is released only after the logout, and the login names recorded below show
    // that the held renewal was never sent.
    transport->open();

    sim_->setReply("login", {{"statusCode", 0}, {"sessionId", "T1"}});
    auto next = send("login", {{"loginname", "13900000000"}, {"password", "b3RoZXI="}});
    ASSERT_TRUE(await(next));
    EXPECT_EQ(next->code, 0);
    settle(sim_->requestCount());
    std::vector<std::string> loginNames;
    for (const auto& request : sim_->requests("login")) loginNames.push_back(request.params.value("loginname", ""));
    EXPECT_EQ(loginNames, (std::vector<std::string>{kLoginName, "13900000000"}));
    EXPECT_EQ(renewal->calls, 1);
    EXPECT_EQ(manager_->sessionId(), "T1");
}

// Another user's login during a renewal answers the old queue and the old trigger -6. In the
// handler, that user's plain login returns T1, a renewal (which has deviceid) returns T2, and the
// old user's renewal is held.
TEST_F(SessionRenewalTest, LoginDuringARenewalEndsTheOldSessionsWaitingRequests) {
    login("S1");
    auto waiting = sendAndLetItWait("getUserScore");
    // The renewal's login (the old user's) waits; another user's logins and
    // renewals do not.
    auto renewal = newGate();
    sim_->setHandler("login", [renewal](const sim::RecordedRequest& request) {
        if (request.params.value("loginname", "") == "13900000000")
            return Json{{"statusCode", 0}, {"sessionId", request.params.contains("deviceid") ? "T2" : "T1"}};
        renewal->wait();
        return Json{{"statusCode", 0}, {"sessionId", "S2"}};
    });
    auto trigger = startRenewal();
    expireWaitingRequests();

    auto other = send("login", {{"loginname", "13900000000"}, {"password", "b3RoZXI="}});
    ASSERT_TRUE(await(other));
    EXPECT_EQ(waiting->code, -6);
    EXPECT_EQ(trigger->calls, 1); // the old session's renewal ended with the login
    EXPECT_EQ(trigger->code, -6);
    EXPECT_EQ(manager_->sessionId(), "T1");

    // The new session expires while the old renewal's login is still on its
    // way: it gets a renewal of its own, not the stale one's answer.
    sim_->queueReply("getScoreList", {{"statusCode", -200}});
    sim_->setReply("getScoreList", {{"statusCode", 0}});
    auto list = send("getScoreList");
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return list->calls > 0; }));
    EXPECT_EQ(list->code, 0);
    // The new session's own expiry is renewed on its own, so getScoreList goes out under T1 and
    // then under T2.
    EXPECT_EQ(sessionsOf("getScoreList"), (std::vector<std::string>{"T1", "T2"}));

    renewal->open(); // the stale renewal's answer comes now
    settle(sim_->requestCount());
    EXPECT_EQ(trigger->calls, 1);
    EXPECT_EQ(manager_->sessionId(), "T2"); // the old user's renewal is not taken
    EXPECT_EQ(manager_->loginName(), "13900000000");
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusValid);
    EXPECT_EQ(sim_->requestCount("getMyAccount"), 1u);
    EXPECT_EQ(sim_->requestCount("getUserScore"), 1u);
}

// A login waiting at the server must keep its T1 reply even though a renewal fails, or is never
// possible, while it waits; that failure sets the status to no session.
TEST_F(SessionRenewalTest, ALoginKeepsItsReplyWhateverRenewalsFailedMeanwhile) {
    struct Case {
        const char* what;
        bool loggedIn; // credentials are held, and the server refuses them
    };
    const Case cases[] = {{"renewal without credentials", false}, {"refused renewal", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager_ = XRSessionManager::create(transport_);
        sim_->clearRequests();
        if (c.loggedIn) login("S1");
        // The new login waits at the server; a renewal is refused at once.
        auto gate = newGate();
        sim_->setHandler("login", [gate](const sim::RecordedRequest& request) {
            if (request.params.contains("deviceid")) return Json{{"statusCode", 1}, {"statusMessage", "密码错误"}};
            gate->wait();
            return Json{{"statusCode", 0}, {"sessionId", "T1"}};
        });
        auto fresh = send("login", {{"loginname", "13900000000"}, {"password", "b3RoZXI="}});
        // Two logins when logged in (S1 plus the fresh one), one otherwise, means the fresh login
        // is now held at the server.
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return sim_->requestCount("login") == (c.loggedIn ? 2u : 1u); }));
        sim_->queueReply("queryBannerList", {{"statusCode", -200}});
        auto expired = send("queryBannerList");
        ASSERT_TRUE(await(expired));
        EXPECT_EQ(expired->code, -6);
        EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);

        gate->open();
        ASSERT_TRUE(await(fresh));
        EXPECT_EQ(fresh->code, 0);
        EXPECT_EQ(manager_->sessionId(), "T1");
        EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusValid);
        sim_->setReply("getMyAccount", {{"statusCode", 0}});
        auto account = send("getMyAccount");
        ASSERT_TRUE(await(account));
        EXPECT_EQ(account->code, 0);
        // The request after the late login carries only T1, which shows the failed renewal left
        // nothing behind.
        EXPECT_EQ(sessionsOf("getMyAccount"), std::vector<std::string>{"T1"});
    }
}

} // namespace
