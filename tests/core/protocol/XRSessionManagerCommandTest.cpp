// Sending commands under the session rules, and what the caller gets back.
#include "tests/core/protocol/SessionLayerTest.h"
#include "tests/support/LogCapture.h"

#include "core/foundation/QVNotificationName.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringTable.h"

#include <array>
#include <functional>
#include <string_view>

namespace {

using Json = nlohmann::json;

// Every command in this list must report true from shouldAuthenticate and be refused before login.
constexpr std::array<std::string_view, 23> kCommandsNeedingSession = {
    "changePassword",        "getMyAccount",        "searchMyInvestList",       "searchMyDebtList",
    "searchMoneyRecordList", "getRedMoneyList",     "getUserScore",             "getScoreList",
    "getConstantValue",      "searchInvestRedMoneyList", "sellDebt",            "unsellDebt",
    "getUnReadMessageCount", "getMessageInfoList",  "getScoreGoodsList",        "scoreExchange",
    "getInviteCode",         "getInviteFriendList", "readMessage",              "deletMessage",
    "getDebtAgreement",      "getContractbByLoaid", "getProdectDescByLoanid",
};

using SessionCommandTest = SessionLayerTest;

TEST_F(SessionCommandTest, ListedCommandBeforeLoginIsRefusedAtOnceAndNothingIsSent) {
    for (const auto command : kCommandsNeedingSession) {
        EXPECT_TRUE(manager_->shouldAuthenticate(command)) << command;
        // Each refused command is answered synchronously, with code -6 and a null reply.
        auto answer = send(std::string(command), {{"messageId", command}});
        EXPECT_EQ(answer->calls, 1) << command; // before post() returned
        EXPECT_EQ(answer->code, -6) << command;
        EXPECT_TRUE(answer->reply.is_null()) << command;
    }
    sim_->setReply("queryBannerList", {{"statusCode", 0}});
    ASSERT_TRUE(await(send("queryBannerList", {{"messageId", "queryBannerList"}})));
    // The server saw only the unlisted command, so none of the 23 listed commands left the client.
    EXPECT_EQ(commands(), std::vector<std::string>{"queryBannerList"});
}

// An unlisted command is posted to /message/<command> with the caller's parameters unchanged, so
// no sessionId is added even while a session is held.
TEST_F(SessionCommandTest, UnlistedCommandGoesOutAsItIsEvenWithASession) {
    login("S1");
    sim_->setReply("queryBannerList", {{"statusCode", 0}, {"list", Json::array()}});
    const Json params = {{"messageId", "queryBannerList"}, {"page", 1}};
    auto answer = send("queryBannerList", params);
    ASSERT_TRUE(await(answer));
    EXPECT_EQ(answer->code, 0);
    EXPECT_EQ(answer->reply["list"], Json::array());
    const auto sent = sim_->lastRequest("queryBannerList");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->path, "/message/queryBannerList");
    EXPECT_EQ(sent->params, params);
}

TEST_F(SessionCommandTest, LoginKeepsTheCredentialsAndListedCommandsCarryItsSession) {
    // The login itself needs no session, since it is the request that creates one.
    EXPECT_FALSE(manager_->shouldAuthenticate("login"));
    EXPECT_TRUE(XRSessionManager::isLoginRequest("login"));
    EXPECT_FALSE(XRSessionManager::isLoginRequest("register"));
    login("S1");
    EXPECT_EQ(manager_->loginName(), kLoginName);
    EXPECT_EQ(manager_->password(), kPassword);
    EXPECT_EQ(manager_->sessionId(), "S1");

    sim_->setReply("getMyAccount", {{"statusCode", 0}, {"sessionId", "S1"}});
    const Json params = {{"messageId", "getMyAccount"}};
    auto answer = send("getMyAccount", params);
    ASSERT_TRUE(await(answer));
    EXPECT_EQ(answer->code, 0);
    EXPECT_FALSE(params.contains("sessionId")); // the caller's dictionary is untouched
    // The copy that went out carried S1, though the caller's parameters stayed as they were.
    EXPECT_EQ(sessionsOf("getMyAccount"), std::vector<std::string>{"S1"});
}

// A refused login passes its status and message through unchanged, keeps no session or login name,
// and the next listed command is still refused.
TEST_F(SessionCommandTest, RefusedLoginLeavesNoSession) {
    sim_->queueReply("login", {{"statusCode", 1}, {"statusMessage", "密码错误"}});
    auto answer = send("login", {{"loginname", kLoginName}, {"password", kPassword}});
    ASSERT_TRUE(await(answer));
    EXPECT_EQ(answer->code, 1);
    EXPECT_EQ(answer->reply["statusMessage"], "密码错误");
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
    EXPECT_FALSE(manager_->sessionId());
    EXPECT_FALSE(manager_->loginName());
    EXPECT_EQ(send("getMyAccount")->code, -6);
}

TEST_F(SessionCommandTest, RepliesOfRequestsSentBeforeALogoutReachNoOne) {
    login("S1");
    // Every path, held at the server while the user logs out and the next
    // one logs in.
    struct Case {
        const char* what;
        std::function<void(XRSessionManager&, XRSessionManager::Block)> send;
        std::int32_t code; // when the reply finally comes
    };
    // Requests tied to the user's session (the command, the web form post and the web GET) are
    // answered -6 when their late reply comes. Requests without one get the late reply with code
    // 0.
    const Case cases[] = {
        {"command with the session", [](auto& m, auto b) { m.post("getUserScore", {{"messageId", "getUserScore"}}, b); },
         -6},
        {"form post of a web path", [](auto& m, auto b) { m.postWeb("start-queryMoney", {{"messageId", "q"}}, b); }, -6},
        {"GET of a web path", [](auto& m, auto b) { m.get("start-userInfo", b); }, -6},
        // Everybody's data, and a command that needs no session although its
        // body has an (empty) "sessionId": the server answered for no user.
        {"command without a session", [](auto& m, auto b) { m.post("getBannerList", Json::object(), b); }, 0},
        {"registration code", [](auto& m, auto b) {
             m.post("getVfcodeForRegister", {{"phonenumber", "13800000000"}, {"sessionId", ""}}, b);
         }, 0},
    };
    auto gate = newGate();
    for (const char* command : {"getUserScore", "start-queryMoney", "start-userInfo", "getBannerList",
                                "getVfcodeForRegister"}) {
        sim_->setHandler(command, [gate](const sim::RecordedRequest&) {
            gate->wait();
            return Json{{"statusCode", 0}, {"data", "the first user's"}};
        });
    }
    std::vector<AnswerPtr> answers;
    for (const auto& c : cases) {
        answers.push_back(std::make_shared<Answer>());
        c.send(*manager_, recorder(answers.back()));
    }
    // The count is the login request plus the five held ones.
    ASSERT_TRUE(sim_.waitForRequests(1 + std::size(cases)));
    // The logout and the next login both happen while every reply is still held at the server.
    manager_->resetSession();
    login("S2");

    gate->open();
    ASSERT_TRUE(awaitAll(answers));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[i]->code, cases[i].code) << cases[i].what;
        // A reply is passed on exactly when the code is 0.
        EXPECT_EQ(answers[i]->reply.is_null(), cases[i].code != 0) << cases[i].what;
    }
    EXPECT_EQ(manager_->sessionId(), "S2");
}

// What the user who leaves still waits for is answered at the logout, not
// when its reply comes: nothing waits behind it, and the late reply is
// dropped.
TEST_F(SessionCommandTest, TheUsersRequestsOnTheirWayAreAnsweredAtTheLogout) {
    login("S1");
    auto gate = newGate();
    sim_->setHandler("getUserScore", [gate](const sim::RecordedRequest&) {
        gate->wait();
        return Json{{"statusCode", 0}, {"data", "the first user's"}};
    });
    auto answer = send("getUserScore", {{"messageId", "getUserScore"}});
    // Two requests are awaited: the login and the held getUserScore.
    ASSERT_TRUE(sim_.waitForRequests(2));
    EXPECT_EQ(answer->calls, 0);
    EXPECT_EQ(manager_->userRequestsOnTheirWay(), 1u);
    // The reset answers the held request synchronously, before the gate opens.
    manager_->resetSession();
    EXPECT_EQ(manager_->userRequestsOnTheirWay(), 0u);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->code, -6);

    gate->open();
    // Lets the late reply arrive and be handled, so any second call would show up.
    settle(2);
    EXPECT_EQ(answer->calls, 1) << "the late reply reaches no one";
}

// Every request on its way counts, not only the user's: a command that needs
// no session, the user's own, until each reply has come back.
TEST_F(SessionCommandTest, EveryCommandCountsWhileOnItsWay) {
    login("S1");
    auto gate = newGate();
    for (const char* command : {"queryBannerList", "getUserScore"})
        sim_->setHandler(command, [gate](const sim::RecordedRequest&) {
            gate->wait();
            return Json{{"statusCode", 0}};
        });
    std::vector<AnswerPtr> answers{send("queryBannerList", {{"messageId", "queryBannerList"}}),
                                   send("getUserScore", {{"messageId", "getUserScore"}})};
    ASSERT_TRUE(sim_.waitForRequests(3));
    // requestsOnTheirWay counts both requests, but userRequestsOnTheirWay counts only the one that
    // needs the session.
    EXPECT_EQ(manager_->requestsOnTheirWay(), 2u);
    EXPECT_EQ(manager_->userRequestsOnTheirWay(), 1u);
    gate->open();
    ASSERT_TRUE(awaitAll(answers));
    EXPECT_EQ(manager_->requestsOnTheirWay(), 0u);
}

// The form posts and GETs of web paths the user who leaves still waits for
// are ended in the transport at the logout: answered -6 without their replies.
TEST_F(SessionCommandTest, TheUsersWebRequestsOnTheirWayEndAtTheLogout) {
    login("S1");
    auto gate = newGate();
    sim_->setHandler("start-queryMoney", [gate](const sim::RecordedRequest&) {
        gate->wait();
        return Json{{"AcctBal", 1}};
    });
    std::vector<AnswerPtr> answers{std::make_shared<Answer>(), std::make_shared<Answer>()};
    manager_->postWeb("start-queryMoney", {{"messageId", "queryMoney"}}, recorder(answers[0]));
    manager_->get("start-queryMoney", recorder(answers[1]));
    ASSERT_TRUE(sim_.waitForRequests(3));
    // The web form post and the web GET both count as the user's requests.
    EXPECT_EQ(manager_->userRequestsOnTheirWay(), 2u);
    manager_->resetSession();
    EXPECT_EQ(manager_->userRequestsOnTheirWay(), 0u);
    // awaitAll succeeds before the gate opens, so both answers came from the reset and not from
    // the server.
    EXPECT_TRUE(awaitAll(answers)) << "answered while the server still holds the replies";
    for (const auto& answer : answers) EXPECT_EQ(answer->code, -6);
    gate->open();
    settle(2);
    for (const auto& answer : answers) EXPECT_EQ(answer->calls, 1);
}

TEST_F(SessionCommandTest, ALoginAnsweredAfterALogoutTakesNoSession) {
    // The login reply is held, so the reset happens while that login is still on its way.
    auto gate = holdRenewalReply({{"statusCode", 0}, {"sessionId", "S1"}});
    auto answer = send("login", {{"loginname", kLoginName}, {"password", kPassword}});
    ASSERT_TRUE(sim_.waitForRequests(1));
    manager_->resetSession();
    gate->open();
    ASSERT_TRUE(await(answer));
    // The held reply carried S1, yet the login is answered -6 and no session is kept.
    EXPECT_EQ(answer->code, -6);
    EXPECT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusNoSession);
    EXPECT_FALSE(manager_->loginName());
    EXPECT_EQ(send("getMyAccount")->code, -6);
}

TEST_F(SessionCommandTest, InviteCodeForSharingAnInvestmentNeedsNoSession) {
    sim_->setReply("getInviteCode", {{"statusCode", 0}, {"code", "abc"}});
    auto sharing = send("getInviteCode", {{"messageId", "getInviteCode"}, {"type", 2}});
    auto inviting = send("getInviteCode", {{"messageId", "getInviteCode"}, {"type", 1}});
    EXPECT_EQ(inviting->calls, 1);
    EXPECT_EQ(inviting->code, -6);
    ASSERT_TRUE(await(sharing));
    EXPECT_EQ(sharing->code, 0);
    EXPECT_EQ(sessionsOf("getInviteCode"), std::vector<std::string>{"<none>"});
}

TEST_F(SessionCommandTest, ResultMapping) {
    // The kick-out text is read from the localized string table, so the cases follow whatever that
    // table holds.
    const std::string kickOut = base::localized("hint_login_kick_out");
    struct Case {
        const char* what;
        std::int32_t transportCode;
        Json reply;
        std::int32_t result;
    };
    // The rules, in order of precedence: a nonzero transport code wins and the reply is ignored;
    // -200 and -100 give -200; the kick-out text gives -11 when the status is absent or -3; -2
    // gives -11, -3 gives -12 and -4 gives -5. Any other status passes. Numeric text is parsed and
    // other text counts as 0, a too-large value saturates to 2147483647, and a non-object reply
    // counts as success.
    const Case cases[] = {
        {"success", 0, {{"statusCode", 0}}, 0},
        {"no statusCode is success", 0, Json::object(), 0},
        {"no statusCode but the kick-out text", 0, {{"statusMessage", kickOut}}, -11},
        {"kick-out text beats -3", 0, {{"statusCode", -3}, {"statusMessage", kickOut}}, -11},
        {"-200 beats the kick-out text", 0, {{"statusCode", -200}, {"statusMessage", kickOut}}, -200},
        {"-200 expired", 0, {{"statusCode", -200}}, -200},
        {"-100 expired", 0, {{"statusCode", -100}}, -200},
        {"-2 signed in elsewhere", 0, {{"statusCode", -2}}, -11},
        {"-3", 0, {{"statusCode", -3}}, -12},
        {"-4", 0, {{"statusCode", -4}}, -5},
        {"any other status passes", 0, {{"statusCode", 17}, {"statusMessage", "x"}}, 17},
        {"status as numeric text", 0, {{"statusCode", "-3"}}, -12},
        {"status as other text", 0, {{"statusCode", "fail"}}, 0},
        {"status too large saturates", 0, {{"statusCode", 1LL << 40}}, 2147483647},
        {"reply that is not an object", 0, Json::array({1, 2}), 0},
        {"message of another type", 0, {{"statusMessage", 5}}, 0},
        {"empty answer", -1, nullptr, -1},
        {"transport failure", -5, nullptr, -5},
        {"transport failure ignores the reply", -5, {{"statusCode", -200}}, -5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager_->getResult(c.transportCode, c.reply), c.result) << c.what;
}

TEST_F(SessionCommandTest, KickOutCallsTheBlockBeforeUserKickoutAndSendsNoWaitingRequest) {
    login("S1");
    std::vector<std::string> events;
    // The shared int serves only as the observer's identity for the notification center.
    auto observer = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(
        observer, std::string(QVNotificationName::user_kickout), [&events](const base::Notification& n) {
            events.push_back(n.object ? "user_kickout with object" : "user_kickout");
        });
    sim_->setReply("getMyAccount", {{"statusCode", -2}, {"statusMessage", "您的账号已在其他设备登录"}});
    manager_->post("getMyAccount", {{"messageId", "getMyAccount"}}, [&events](std::int32_t code, const Json& reply) {
        events.push_back("block " + std::to_string(code) + " " + reply.value("statusMessage", ""));
    });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return events.size() == 2; }));
    // The block must get -11 with the server's message before the user_kickout notification, which
    // carries no object.
    EXPECT_EQ(events, (std::vector<std::string>{"block -11 您的账号已在其他设备登录", "user_kickout"}));
}

TEST_F(SessionCommandTest, ReplyOfAnotherSessionIsDroppedAndItsRequestFails) {
    login("S1");
    sim_->setReply("getMyAccount", {{"statusCode", 0}});
    struct Case {
        const char* what;
        std::optional<std::string> replySession;
        bool delivered;
    };
    // Only a reply naming a different session is dropped. A matching, absent or empty session in
    // the reply is delivered.
    const Case cases[] = {
        {"another session", "S9", false},
        {"the held session", "S1", true},
        {"no session", std::nullopt, true},
        {"an empty session", "", true},
    };
    std::size_t requests = sim_->requestCount();
    for (const auto& c : cases) {
        if (c.replySession)
            sim_->setFault("getMyAccount", sim::Fault::foreignSession(*c.replySession));
        else
            sim_->clearFault("getMyAccount");
        LogCapture log;
        auto answer = send("getMyAccount");
        // Waits until the request count has grown by one, so each row's request has been answered
        // before the checks.
        settle(++requests);
        // A dropped reply still ends its request, as a failure without data.
        EXPECT_EQ(answer->calls, 1) << c.what;
        EXPECT_EQ(answer->code, c.delivered ? 0 : -6) << c.what;
        EXPECT_EQ(answer->reply.is_null(), !c.delivered) << c.what;
        const std::string lines = log.take();
        EXPECT_EQ(lines.find("[W] Drop the response of the request: getMyAccount\n") != std::string::npos,
                  !c.delivered)
            << c.what << ": " << lines;
    }
    // Dropping a foreign reply leaves the held session unchanged.
    EXPECT_EQ(manager_->sessionId(), "S1");
}

// While a renewal runs, a reply naming another session is taken as it is. A new listed request
// made during the renewal is refused at once. The expired request is sent again once the renewal
// ends.
TEST_F(SessionCommandTest, ReplyOfAnotherSessionIsTakenWhileARenewalRuns) {
    login("S1");
    // Sent under S1, answered with another session id while the renewal runs.
    auto scoreGate = std::make_shared<Gate>();
    gates_.push_back(scoreGate);
    sim_->setHandler("getUserScore", [scoreGate](const sim::RecordedRequest&) {
        scoreGate->wait();
        return Json{{"statusCode", 0}, {"sessionId", "S9"}, {"score", 3}};
    });
    auto score = send("getUserScore");
    ASSERT_TRUE(sim_.waitForRequests(2));

    auto renewalGate = holdRenewal("S2");
    // The queued -200 answers the first attempt, and the later setReply answers the attempt that
    // follows the renewal.
    sim_->queueReply("getMyAccount", {{"statusCode", -200}});
    sim_->setReply("getMyAccount", {{"statusCode", 0}});
    auto expired = send("getMyAccount");
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&] { return manager_->sessionStatus() == XRSessionManager::kStatusRenewing; }));
    EXPECT_EQ(send("getRedMoneyList")->code, -6); // made during the renewal

    scoreGate->open();
    ASSERT_TRUE(await(score));
    EXPECT_EQ(score->code, 0);
    EXPECT_EQ(score->reply["score"], 3);

    renewalGate->open();
    ASSERT_TRUE(await(expired));
    EXPECT_EQ(expired->code, 0);
    // The expired request went out under S1 and its resend under the renewed S2.
    EXPECT_EQ(sessionsOf("getMyAccount"), (std::vector<std::string>{"S1", "S2"}));
}

TEST_F(SessionCommandTest, NoNetworkAnswersMinusTwoAtOnce) {
    // With no network a command is answered -2 at once, a toast shows the network error text, and
    // nothing reaches the server.
    sim::SimHarness::setNetworkStatus(0);
    auto answer = send("queryBannerList");
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->code, -2);
    EXPECT_TRUE(answer->reply.is_null());
    EXPECT_EQ(toast(), kNetworkErrorText);
    EXPECT_EQ(sim_->requestCount(), 0u);
}

TEST_F(SessionCommandTest, WebPathRequestsPassNoNetworkOnWithoutAToast) {
    login("S1");
    sim::SimHarness::setNetworkStatus(0);
    // Both web request kinds are answered -2 at once but show no toast.
    for (const bool form : {true, false}) {
        auto answer = std::make_shared<Answer>();
        if (form)
            manager_->postWeb("start-queryMoney", {{"messageId", "queryMoney"}}, recorder(answer));
        else
            manager_->get("start-queryMoney", recorder(answer));
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->code, -2);
    }
    EXPECT_EQ(toast(), std::nullopt);
    // The one request counted is the login sent before the network went down.
    EXPECT_EQ(sim_->requestCount(), 1u);
}

TEST_F(SessionCommandTest, TransportFailuresPassUnchanged) {
    struct Case {
        const char* what;
        sim::Fault fault;
        std::int32_t result;
    };
    // A closed connection and an HTTP 500 both give -5, an empty body gives -1, and none of them
    // passes a reply.
    const Case cases[] = {
        {"closed connection", sim::Fault::closed(), -5},
        {"HTTP 500", sim::Fault::httpStatus(500), -5},
        {"empty body", sim::Fault::emptyBody(), -1},
    };
    sim_->setReply("queryBannerList", {{"statusCode", 0}});
    for (const auto& c : cases) {
        sim_->setFault("queryBannerList", c.fault);
        auto answer = send("queryBannerList");
        ASSERT_TRUE(await(answer)) << c.what;
        EXPECT_EQ(answer->code, c.result) << c.what;
        EXPECT_TRUE(answer->reply.is_null()) << c.what;
    }
}

TEST_F(SessionCommandTest, ReplyAfterTheManagerIsGoneIsDropped) {
    sim_->setReply("queryBannerList", {{"statusCode", 0}});
    sim_->setFault("queryBannerList", sim::Fault::delayed(std::chrono::milliseconds(50)));
    auto answer = send("queryBannerList");
    // The manager is destroyed while its reply is still delayed at the server.
    manager_.reset();
    settle(1);
    // The predicate is always false, so this simply runs the loop for 200 ms to let the delayed
    // reply arrive.
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(200));
    // The reply arrived after the manager was gone, so the block is never called.
    EXPECT_EQ(answer->calls, 0);
}

} // namespace
