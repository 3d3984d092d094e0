/*
 * Checks the content commands of XRProtocol against a simulated server: notices, messages, points
 * goods, invitations and the version check. Each test issues commands on the CommandTest fixture
 * and watches the mock delegate. The first test compares only the JSON bodies that are sent. The
 * other tests compare the records the delegate receives once the replies are parsed. Tests that
 * fire several commands at once count callbacks in a shared counter and wait until all have
 * arrived, because the replies may be handled in any order.
 */
#include "core/foundation/QVDeviceUtils.h"
#include "core/models/records/FriendInfo.h"
#include "core/models/records/GoodsInfo.h"
#include "core/models/records/InviteCode.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/records/NoticeInfo.h"
#include "core/models/records/UpdateInfo.h"
#include "tests/core/protocol/CommandTest.h"

using ::testing::_;
using ::testing::IsEmpty;

class ContentCommandsTest : public CommandTest {};

TEST_F(ContentCommandsTest, RequestBodiesCarryTheirFields) {
    // Each case names the command, the call that makes it and the exact body expected. Arguments
    // that have no place in the body do not appear in it. For example, queryCompanyNotice(2, 12,
    // 1, 7) still sends id 0, and the trailing 7 of queryMessageList and queryProductList is not
    // sent.
    const BodyCase cases[] = {
        {"getIdForNewCompanyNotice", [](XRProtocol& p) { p.queryNewNoticeList(); }, Json::object(), false},
        {"getCompanyNotice", [](XRProtocol& p) { p.queryCompanyNotice(2, 12, 1, 7); },
         {{"pageno", 2}, {"pagesize", 12}, {"type", 1}, {"id", 0}}, false},
        {"getUnReadMessageCount", [](XRProtocol& p) { p.queryUnreadMessageCount(); }, Json::object()},
        {"getMessageInfoList", [](XRProtocol& p) { p.queryMessageList(1, 12, 7); }, {{"pageno", 1}, {"pagesize", 12}}},
        {"readMessage", [](XRProtocol& p) { p.sendReadMessageId(501); }, {{"id", 501}}},
        {"deletMessage", [](XRProtocol& p) { p.sendDeleteMessage(502); }, {{"id", 502}}},
        {"getScoreGoodsList", [](XRProtocol& p) { p.queryProductList(3, 12, 7); }, {{"pageno", 3}, {"pagesize", 12}}},
        {"scoreExchange", [](XRProtocol& p) { p.exchange(12); }, {{"id", 12}}},
        {"getInviteCode", [](XRProtocol& p) { p.queryInviteCode(1); }, {{"type", 1}}},
        {"getInviteCode", [](XRProtocol& p) { p.queryInviteCode(2); }, {{"type", 2}}, false},
        {"getInviteFriendList", [](XRProtocol& p) { p.queryInvitedFriendList(); }, Json::object()},
        {"checkVersion", [](XRProtocol& p) { p.checkVersion(); },
         {{"type", 1}, {"currentVersion", QVDeviceUtils::appVersion()}}, false},
    };
    expectBodies(cases);
}

TEST_F(ContentCommandsTest, ListsAndCountersBecomeRecords) {
    int calls = 0;
    EXPECT_CALL(*delegate_, onQueryNewNoticeListResult(IsResult(0, ""), 3)).WillOnce([&] { ++calls; });
    EXPECT_CALL(*delegate_, onQueryUnReadMessageCount(IsResult(0, ""), 2)).WillOnce([&] { ++calls; });
    // The trailing 4 and 0 are the fourth and third arguments of queryCompanyNotice(1, 12, 0, 4)
    // below, handed back unchanged. The count 3 and the records come from the simulator's reply.
    EXPECT_CALL(*delegate_, onQueryNoticeList(IsResult(0, ""), 3, _, 4, 0))
        .WillOnce([&](const Result&, std::int32_t, const List<NoticeInfo>& list, std::int64_t, std::int32_t) {
            ASSERT_EQ(list.size(), 3u);
            EXPECT_EQ(list[0]->noticeId, 3);
            EXPECT_EQ(list[0]->title, "关于双十一加息活动的公告");
            ++calls;
        });
    // The trailing 5 here, like the 6 below, is the last argument the caller passed, echoed back
    // rather than read from the reply.
    EXPECT_CALL(*delegate_, onQueryMessageCountResult(IsResult(0, ""), 3, _, 5))
        .WillOnce([&](const Result&, std::int32_t, const List<MessageInfo>& list, std::int64_t) {
            ASSERT_EQ(list.size(), 3u);
            EXPECT_EQ(list[2]->messageId, 503);
            EXPECT_EQ(list[2]->status, 1);
            EXPECT_EQ(list[2]->type, "红包");
            ++calls;
        });
    EXPECT_CALL(*delegate_, onQueryProductListResult(IsResult(0, ""), 3, _, 6))
        .WillOnce([&](const Result&, std::int32_t, const List<GoodsInfo>& list, std::int64_t) {
            ASSERT_EQ(list.size(), 3u);
            EXPECT_EQ(list[1]->goodId, 12);
            EXPECT_EQ(list[1]->points, 1800);
            EXPECT_DOUBLE_EQ(list[1]->price, 20.0);
            ++calls;
        });
    // All five requests go out before any reply is handled. calls reaches 5 only once every
    // expectation above has fired.
    protocol_->queryNewNoticeList();
    protocol_->queryUnreadMessageCount();
    protocol_->queryCompanyNotice(1, 12, 0, 4);
    protocol_->queryMessageList(1, 12, 5);
    protocol_->queryProductList(1, 12, 6);
    ASSERT_TRUE(await([&] { return calls == 5; }));
}

TEST_F(ContentCommandsTest, ExchangeSuccessCarriesTheServersMessage) {
    // exchange is a success whose Result keeps the server's statusMessage text.
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onExchangeResult(IsResult(0, "兑换成功，话费将在24小时内到账")))
                .WillOnce([&] { called = true; });
        },
        [](XRProtocol& p) { p.exchange(11); });
    // Other successes leave the message empty.
    sim_->queueReply("readMessage", {{"statusCode", 0}, {"statusMessage", "成功"}});
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onSendReadMessage(IsResult(0, ""))).WillOnce([&] { called = true; });
        },
        [](XRProtocol& p) { p.sendReadMessageId(501); });
}

TEST_F(ContentCommandsTest, InvitationRecordsAndFriends) {
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryInviteCode(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<InviteCode>& code) {
                    ASSERT_TRUE(code);
                    EXPECT_EQ(code->title, "邀请好友，一起赚钱");
                    // The expected URL is the simulator's base URL followed by a path, so the
                    // record's URL follows the server it was read from.
                    EXPECT_EQ(code->shareUrl, sim_->baseUrl() + "static/share/invite.png");
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryInviteCode(1); });
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryInviteFriendListResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<InviteInfo>& info) {
                    ASSERT_TRUE(info);
                    EXPECT_EQ(info->inviteCount, 2);
                    EXPECT_DOUBLE_EQ(info->inviteReward, 60.0);
                    ASSERT_EQ(info->inviteFriendList.size(), 2u);
                    // Both friends must parse as rewardValid, although the second one carries the
                    // flag in a different form.
                    EXPECT_TRUE(info->inviteFriendList[0]->rewardValid);
                    EXPECT_TRUE(info->inviteFriendList[1]->rewardValid); // "true"
                    EXPECT_EQ(info->inviteFriendList[1]->way, 2);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryInvitedFriendList(); });
}

TEST_F(ContentCommandsTest, VersionFlagIsZeroWhenTheReplyLacksIt) {
    // Each case queues its own checkVersion reply. The second case omits flag entirely and must
    // read 0, not a value left over from the first case.
    struct Case {
        const char* name;
        Json reply;
        std::int64_t flag;
    } const cases[] = {
        {"forced", {{"statusCode", 0}, {"flag", 3}, {"desc", "修复已知问题"}, {"url", "https://example.invalid/app"}}, 3},
        {"no flag", {{"statusCode", 0}, {"desc", ""}}, 0},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        sim_->queueReply("checkVersion", c.reply);
        run([&](bool& called) {
                EXPECT_CALL(*delegate_, onCheckVersion(IsResult(0, ""), _))
                    .WillOnce([&](const Result&, const std::shared_ptr<UpdateInfo>& info) {
                        ASSERT_TRUE(info);
                        EXPECT_EQ(info->flag, c.flag);
                        called = true;
                    });
            },
            [](XRProtocol& p) { p.checkVersion(); });
    }
}

TEST_F(ContentCommandsTest, FailuresCallBackWithNothingAndTheCallersArguments) {
    // failNext makes the simulator fail the next request for each command. Every callback then
    // gets status 500 with the server's text, zero counts, empty lists or null records. The
    // trailing arguments the caller gave come back unchanged.
    for (const char* command : {"getIdForNewCompanyNotice", "getCompanyNotice", "getUnReadMessageCount",
                                "getMessageInfoList", "readMessage", "deletMessage", "getScoreGoodsList",
                                "scoreExchange", "getInviteCode", "getInviteFriendList", "checkVersion"})
        failNext(command);
    const auto failed = IsResult(500, "系统繁忙");
    int calls = 0;
    const auto count = [&] { ++calls; };
    EXPECT_CALL(*delegate_, onQueryNewNoticeListResult(failed, 0)).WillOnce(count);
    // The 4 and 1 are the fourth and third arguments of queryCompanyNotice(1, 12, 1, 4) below.
    EXPECT_CALL(*delegate_, onQueryNoticeList(failed, 0, IsEmpty(), 4, 1)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryUnReadMessageCount(failed, 0)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMessageCountResult(failed, 0, IsEmpty(), 5)).WillOnce(count);
    EXPECT_CALL(*delegate_, onSendReadMessage(failed)).WillOnce(count);
    EXPECT_CALL(*delegate_, onDeleteMessage(failed)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryProductListResult(failed, 0, IsEmpty(), 6)).WillOnce(count);
    EXPECT_CALL(*delegate_, onExchangeResult(failed)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryInviteCode(failed, std::shared_ptr<InviteCode>())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryInviteFriendListResult(failed, std::shared_ptr<InviteInfo>())).WillOnce(count);
    EXPECT_CALL(*delegate_, onCheckVersion(failed, std::shared_ptr<UpdateInfo>())).WillOnce(count);
    protocol_->queryNewNoticeList();
    protocol_->queryCompanyNotice(1, 12, 1, 4);
    protocol_->queryUnreadMessageCount();
    protocol_->queryMessageList(1, 12, 5);
    protocol_->sendReadMessageId(501);
    protocol_->sendDeleteMessage(502);
    protocol_->queryProductList(1, 12, 6);
    protocol_->exchange(11);
    protocol_->queryInviteCode(1);
    protocol_->queryInvitedFriendList();
    protocol_->checkVersion();
    // Each of the eleven commands has exactly one WillOnce, so calls == 11 means every failure
    // callback has arrived.
    ASSERT_TRUE(await([&] { return calls == 11; }));
}
