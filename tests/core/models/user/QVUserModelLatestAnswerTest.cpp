// A figure asked again while its first answer is slow (the points asked
// before an exchange and after it, the account, the balance, the unread
// count, the invited friends): the answer to the latest request is kept and
// announced; the older one, coming after it, changes nothing.

#include "core/foundation/QVOwnRequests.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/AssetInfo.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/records/UserPoint.h"
#include "tests/core/models/user/QVUserModelListsTest.h"

#include <atomic>
#include <map>

namespace {

namespace Name = QVNotificationName;
using Json = nlohmann::json;

class UserModelLatestAnswerTest : public UserModelListsTest {};

Json ok(Json fields) {
    fields["statusCode"] = 0;
    fields["statusMessage"] = "";
    return fields;
}

TEST_F(UserModelLatestAnswerTest, AFigureAskedBeforeNeverReplacesTheOneAskedAfter) {
    struct Case {
        const char* name;
        const char* command;
        std::string_view notice;
        Json older, newer;
        std::function<void(QVUserModel&)> ask;
        std::function<double(QVUserModel&)> held;
        double newerFigure;
    } cases[] = {
        {"points", "getUserScore", Name::my_points, ok({{"totalpoints", 7777}}), ok({{"totalpoints", 5777}}),
         [](QVUserModel& m) { m.queryMyPoints(); }, [](QVUserModel& m) { return m.userPoint()->totalPoints; },
         5777},
        {"unread messages", "getUnReadMessageCount", Name::message_count, ok({{"count", 5}}), ok({{"count", 2}}),
         [](QVUserModel& m) { m.queryUnreadMessageCount(); },
         [](QVUserModel& m) { return static_cast<double>(m.unreadMessageCount()); }, 2},
        {"invited friends", "getInviteFriendList", Name::invite_friend, ok({{"invitenum", 3}}),
         ok({{"invitenum", 2}}), [](QVUserModel& m) { m.queryInvitedFriendList(); },
         [](QVUserModel& m) { return m.inviteFriendsInfo()->inviteCount; }, 2},
        {"balance", "start-queryMoney", Name::account_balance_updated, Json{{"AvlBal", 9000.5}},
         Json{{"AvlBal", 12000.5}}, [](QVUserModel& m) { m.queryMyAccountBalance(); },
         [](QVUserModel& m) { return m.getAccountInfo()->assetInfo()->balance; }, 12000.5},
        {"account", "getMyAccount", Name::user_account,
         ok({{"loginname", "demo"}, {"phonenumber", "13800000000"}, {"investCount", 31}}),
         ok({{"loginname", "demo"}, {"phonenumber", "13800000000"}, {"investCount", 30}}),
         [](QVUserModel& m) { m.queryMyAccountInfo(); },
         [](QVUserModel& m) { return m.getAccountInfo()->investCount; }, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        latestAnswerKept(c.command, c.notice, c.older, c.newer, [&] { c.ask(*model); },
                         [&] { return c.held(*model); }, c.newerFigure);
    }
}

// The balance, the frozen amount and the total come with the account and
// with the balance. The kind asked first is answered last, after the other
// one and after the balance the account asks in turn, which fails: the
// figures are those of the kind asked last, and the older answer changes
// nothing of them (the account's other fields are its own).
TEST_F(UserModelLatestAnswerTest, TheBalanceFiguresAreThoseOfTheRequestAskedLastOfEitherKind) {
    struct Figures {
        double balance, frozen, total;
    };
    constexpr Figures kOlder{100, 1, 101}, kNewer{20100, 2, 20102};
    const Json demoAccount = sim::SimHarness::demoFixture("getMyAccount");
    const auto account = [demoAccount](const Figures& f, int investCount) {
        Json reply = demoAccount;
        reply["balamount"] = f.balance;
        reply["frozenamount"] = f.frozen;
        reply["totalassertnew"] = f.total;
        reply["investCount"] = investCount;
        return reply;
    };
    const auto balance = [](const Figures& f) {
        return Json{{"AvlBal", f.balance}, {"FrzBal", f.frozen}, {"AcctBal", f.total}};
    };
    struct Case {
        const char* name;
        bool balanceFirst;
        int investCount; // of the account taken
    };
    for (const Case c : {Case{"a balance asked before an account", true, 30},
                         Case{"an account asked before a balance", false, 31}}) {
        SCOPED_TRACE(c.name);
        const auto gate = std::make_shared<sim::ReplyGate>();
        const auto balances = std::make_shared<std::atomic<int>>(0);
        const auto accounts = std::make_shared<std::atomic<int>>(0);
        const bool balanceFirst = c.balanceFirst;
        sim->setHandler("start-queryMoney", [=](const sim::RecordedRequest&) {
            const int asked = (*balances)++;
            if (asked == 0 && balanceFirst) gate->wait();
            if (asked > 0) return Json{{"errorMsg", "系统繁忙"}};
            return balance(balanceFirst ? kOlder : kNewer);
        });
        sim->setHandler("getMyAccount", [=](const sim::RecordedRequest&) {
            const bool older = (*accounts)++ == 0 && !balanceFirst;
            if (older) gate->wait();
            return older ? account(kOlder, 31) : account(kNewer, 30);
        });
        PostRecorder accountPosts{std::string(Name::user_account)};
        PostRecorder balancePosts{std::string(Name::account_balance_updated)};
        const auto balancesBefore = sim->requests("start-queryMoney").size();
        // The first request is held once its handler has it: the one the
        // account asks in turn must not reach a handler before it.
        if (c.balanceFirst) {
            model->queryMyAccountBalance();
            ASSERT_TRUE(await([&] { return *balances == 1; }));
            model->queryMyAccountInfo();
        } else {
            model->queryMyAccountInfo();
            ASSERT_TRUE(await([&] { return *accounts == 1; }));
            model->queryMyAccountBalance();
        }
        // The newer answer; after the account, the balance it asks, failed.
        ASSERT_TRUE(await([&] {
            return balancePosts.count() == 1 && accountPosts.count() == (c.balanceFirst ? 1u : 0u);
        }));

        gate->open();
        ASSERT_TRUE(await([&] { return accountPosts.count() == 1 && balancePosts.count() == 2; }));
        ASSERT_TRUE(await([&] { return sim->requests("start-queryMoney").size() == balancesBefore + 2; }));
        const auto& asset = *model->getAccountInfo()->assetInfo();
        EXPECT_DOUBLE_EQ(asset.balance, kNewer.balance);
        EXPECT_DOUBLE_EQ(asset.frozen, kNewer.frozen);
        EXPECT_DOUBLE_EQ(asset.totalAsset, kNewer.total);
        EXPECT_EQ(model->getAccountInfo()->investCount, c.investCount);
        sim->setHandler("start-queryMoney", nullptr);
        sim->setHandler("getMyAccount", nullptr);
    }
}

} // namespace

namespace {

// A password change left while its answer is slow, and a second one sent:
// the first one's success still logs out, and each answer names its own
// change; the second hears of its own (answered -6 by the logout).
TEST_F(UserModelLatestAnswerTest, APasswordChangesAnswerIsAnnouncedOnlyAsItsOwn) {
    auto firstGate = std::make_shared<sim::ReplyGate>();
    auto secondGate = std::make_shared<sim::ReplyGate>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    sim->setHandler("changePassword", [=](const sim::RecordedRequest&) {
        if ((*calls)++ == 0) {
            firstGate->wait();
            return ok({});
        }
        secondGate->wait();
        return Json{{"statusCode", 1}, {"statusMessage", "原密码错误"}};
    });
    PostRecorder changes{std::string(Name::user_modifypassword)};
    PostRecorder logouts{std::string(Name::user_logout)};
    // Each change is held by its handler before the next is sent: the
    // handlers take them in the order they were sent.
    const auto first = model->modifyPassword("demo2016", "first123");
    ASSERT_TRUE(await([&] { return *calls == 1; }));
    const auto second = model->modifyPassword("wrong999", "second12");
    ASSERT_TRUE(await([&] { return *calls == 2; }));
    ASSERT_NE(first, second);

    firstGate->open();
    ASSERT_TRUE(await([&] { return logouts.count() == 1; })) << "the first change's success is real";
    EXPECT_FALSE(model->isLogin());
    ASSERT_TRUE(await([&] { return changes.count() == 2; }));
    std::map<std::uint64_t, std::int64_t> codes; // per change named
    for (const auto& notice : changes.posts()) codes[QVOwnRequests::requestOf(notice)] = codeOf(notice);
    EXPECT_EQ(codes, (std::map<std::uint64_t, std::int64_t>{{first, 0}, {second, -6}}));
    secondGate->open();
    sim->setHandler("changePassword", nullptr);
}

} // namespace
