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
    const auto first = model->modifyPassword("demo2016", "first123");
    ASSERT_TRUE(awaitRequests("changePassword", 1));
    const auto second = model->modifyPassword("wrong999", "second12");
    ASSERT_TRUE(awaitRequests("changePassword", 2));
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
