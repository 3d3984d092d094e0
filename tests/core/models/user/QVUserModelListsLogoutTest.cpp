// Logout and kick-out leave nothing of the user's own data, also when the
// server answers requests sent before.

#include "core/foundation/QVNotificationHelper.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/InviteCode.h"
#include "tests/core/models/user/QVUserModelListsTest.h"
#include "tests/support/sim/ReplyGate.h"

namespace {

namespace Name = QVNotificationName;
using Json = nlohmann::json;

class QVUserModelListsLogoutTest : public UserModelListsTest {
protected:
    struct Query {
        std::string_view notice;
        std::function<void(QVUserModel&)> send;
    };
    // One request of every list and record of the user (the demo server
    // answers each with data), in two groups that go at once each (the
    // simulator serves a few connections at a time).
    static const std::vector<std::vector<Query>>& everyQuery() {
        static const std::vector<std::vector<Query>> groups = {
            {
                {Name::my_fundsflow_list, [](QVUserModel& m) { m.queryMyFundsFlow(false, 0, 0); }},
                {Name::my_redenvelope_list, [](QVUserModel& m) { m.queryMyRedEnvelopeList(false, 0); }},
                {Name::my_point_list, [](QVUserModel& m) { m.queryMyPointList(false); }},
                {Name::my_product_list, [](QVUserModel& m) { m.queryProductList(false); }},
                {Name::message_list, [](QVUserModel& m) { m.queryMessageList(false); }},
            },
            {
                {Name::my_invest_list, [](QVUserModel& m) { m.queryMyInvestList(1, 0); }},
                {Name::my_attorn_list, [](QVUserModel& m) { m.queryMyAttornList(1, 0); }},
                {Name::my_points, [](QVUserModel& m) { m.queryMyPoints(); }},
                {Name::invite_friend, [](QVUserModel& m) { m.queryInvitedFriendList(); }},
                {Name::invite_code, [](QVUserModel& m) { m.queryShareInviteCode(); }},
                {Name::message_count, [](QVUserModel& m) { m.queryUnreadMessageCount(); }},
            },
        };
        return groups;
    }

    // Sends the queries at once; the recorders of their notices.
    std::vector<std::unique_ptr<PostRecorder>> send(const std::vector<Query>& queries) {
        std::vector<std::unique_ptr<PostRecorder>> posts;
        for (const auto& q : queries) {
            posts.push_back(std::make_unique<PostRecorder>(std::string(q.notice)));
            q.send(*model);
        }
        return posts;
    }
    bool awaitEveryPost(const std::vector<std::unique_ptr<PostRecorder>>& posts) {
        return await([&] {
            for (const auto& p : posts)
                if (p->count() == 0) return false;
            return true;
        });
    }

    void fillEverything() {
        for (const auto& group : everyQuery()) ASSERT_TRUE(awaitEveryPost(send(group)));
        sendAndAwait(Name::system_configs_result, [&] { model->querySystemConfig(); });
        ASSERT_FALSE(model->fundsFlowList().empty());
        ASSERT_FALSE(model->redEnvelopeList().empty());
        ASSERT_FALSE(model->myPointList().empty());
        ASSERT_FALSE(model->pointShopList().empty());
        ASSERT_FALSE(model->messageLise().empty());
        ASSERT_TRUE(model->getMyInvestList(1));
        ASSERT_TRUE(model->getMyAttornList(1));
        ASSERT_TRUE(model->userPoint());
        ASSERT_TRUE(model->inviteFriendsInfo());
        ASSERT_TRUE(model->inviteCode());
        ASSERT_TRUE(model->sysConfigs());
        ASSERT_GT(model->unreadMessageCount(), 0);
    }

    void expectNothingOfTheUser() {
        EXPECT_TRUE(model->fundsFlowList().empty());
        EXPECT_TRUE(model->redEnvelopeList().empty());
        EXPECT_TRUE(model->myPointList().empty());
        EXPECT_TRUE(model->pointShopList().empty());
        EXPECT_TRUE(model->messageLise().empty());
        for (const std::int64_t total : {model->totalFundsFlow(), model->totalRedEnvelope(), model->totalPointList(),
                                         model->totalPointGoods(), model->totalMessage()})
            EXPECT_EQ(total, 0);
        for (const bool more : {model->hasMoreFundsFlow(), model->hasMoreRedEnvelope(), model->hasMorePointList(),
                                model->hasMorePointGoods(), model->hasMoreMessage()})
            EXPECT_FALSE(more);
        EXPECT_EQ(model->getMyInvestList(1), std::nullopt);
        EXPECT_EQ(model->getMyAttornList(1), std::nullopt);
        EXPECT_FALSE(model->hasMoreInvestData(1));
        EXPECT_FALSE(model->hasMoreAttornData(1));
        EXPECT_EQ(model->getCanTransferDebt(7001), nullptr);
        EXPECT_EQ(model->userPoint(), nullptr);
        EXPECT_EQ(model->inviteFriendsInfo(), nullptr);
        EXPECT_EQ(model->inviteCode(), nullptr);
        EXPECT_EQ(model->unreadMessageCount(), 0);
    }
};

TEST_F(QVUserModelListsLogoutTest, LogoutAndKickOutForgetEverythingOfTheUser) {
    struct Case {
        const char* name;
        std::function<void(QVUserModel&)> leave;
    } cases[] = {
        {"logout", [](QVUserModel& m) { m.logout(); }},
        {"kick-out", [](QVUserModel&) { QVNotificationHelper::notify(Name::user_kickout, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!model->isLogin()) logIn();
        fillEverything();

        c.leave(*model);
        EXPECT_FALSE(model->isLogin());
        expectNothingOfTheUser();
        EXPECT_EQ(model->sysConfigs(), nullptr);
    }
}

TEST_F(QVUserModelListsLogoutTest, AnswerToTheUserWhoLeftStoresNothing) {
    // The server still answers what was sent before the logout (the session
    // layer turns the answers to session requests into -6).
    for (const auto& group : everyQuery()) {
        if (!model->isLogin()) logIn();
        const auto posts = send(group);
        model->logout();
        ASSERT_TRUE(awaitEveryPost(posts));
        expectNothingOfTheUser();
    }

    // The next user's answers are kept.
    logIn();
    fillEverything();
}

// An account whose delivery was queued in the same turn as the logout (the
// reply came just before the kick-out's) is not kept for the next user, and
// asks no balance.
TEST_F(QVUserModelListsLogoutTest, AnAccountDeliveredAfterTheLogoutIsNotKept) {
    model->logout();
    const std::size_t balancesAsked = sim->requests("start-queryMoney").size();
    auto info = std::make_shared<AccountInfo>();
    info->userName = "first";
    model->onQueryMyAccountInfoResult(std::make_shared<RequestResult>(), info);
    EXPECT_EQ(model->getAccountInfo(), nullptr);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(sim->requests("start-queryMoney").size(), balancesAsked);
}

// A page of the user who left, still held at the server, neither fills the
// next user's list nor holds back the next user's first page.
TEST_F(QVUserModelListsLogoutTest, TheNextUsersFirstPageGoesAtOnceAndTakesNothingOfTheLastOne) {
    auto gate = std::make_shared<sim::ReplyGate>();
    sim->setHandler("getMessageInfoList", [gate](const sim::RecordedRequest&) {
        gate->wait();
        return listReply("messageList", 3, 3, [](int i) { return message(100 + i); });
    });
    PostRecorder posts{std::string(Name::message_list)};
    model->queryMessageList(false);
    ASSERT_TRUE(awaitRequests("getMessageInfoList", 1));
    model->logout();
    logIn();

    sim->setHandler("getMessageInfoList", [](const sim::RecordedRequest&) {
        return listReply("messageList", 2, 2, [](int i) { return message(200 + i); });
    });
    model->queryMessageList(false);
    // Well before the held page could come (the gate holds it up to a
    // minute), so while it is still held.
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&] { return sim->requests("getMessageInfoList").size() >= 2; }, std::chrono::seconds(30)))
        << "not held behind the last user's page";
    ASSERT_TRUE(await([&] { return messageIds() == std::vector<std::int32_t>{200, 201}; }));
    gate->open();
    ASSERT_TRUE(await([&] { return posts.count() >= 2; }));
    EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{200, 201}));
}

TEST_F(QVUserModelListsLogoutTest, ShareTextOfAnInvestmentNeedsNoLogin) {
    model->logout();

    // The invitation is the user's: without a session it is refused.
    EXPECT_NE(codeOf(sendAndAwait(Name::invite_code, [&] { model->queryShareInviteCode(); })), 0);
    EXPECT_EQ(model->inviteCode(), nullptr);

    sim->queueReply("getInviteCode", {{"statusCode", 0}, {"title", "分享"}});
    EXPECT_EQ(codeOf(sendAndAwait(Name::invite_code, [&] { model->queryShareInvestCode(); })), 0);
    ASSERT_NE(model->inviteCode(), nullptr);
    EXPECT_EQ(model->inviteCode()->title, "分享");
    EXPECT_EQ(bodies("getInviteCode").back().value("type", 0), 2);
}

} // namespace
