/*
 * Tests for ContentReplyParser, which maps JSON items for notices, messages, goods, invite codes,
 * invite summaries with friend lists, and update prompts into records. Each test builds its reply
 * inline and checks every mapped field. Ids and amounts may arrive as numbers or numeric strings.
 * The invite test also shows how non-object list entries and loosely typed status values are
 * handled.
 */
#include "core/models/records/ContentReplyParser.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;

TEST(ContentReplyParserTest, NoticeMessageAndGoods) {
    auto notice = ContentReplyParser::noticeInfo(
        {{"content", "<p>端午节放假通知</p>"}, {"id", 77}, {"time", "2016-06-01"}, {"title", "端午节放假通知"}});
    // HTML content is kept as is, with no stripping of tags.
    EXPECT_EQ(notice->content, "<p>端午节放假通知</p>");
    EXPECT_EQ(notice->noticeId, 77);
    EXPECT_EQ(notice->datetime, "2016-06-01");
    EXPECT_EQ(notice->title, "端午节放假通知");

    auto message = ContentReplyParser::messageInfo({{"content", "<p>您的投资已成功</p>"},
                                                    {"id", "901"},
                                                    {"isread", 0},
                                                    {"messagetype", "系统消息"},
                                                    {"sendtime", "2016-05-02 09:16:00"}});
    EXPECT_EQ(message->content, "<p>您的投资已成功</p>");
    // The id "901" is a string and is converted to the integer 901.
    EXPECT_EQ(message->messageId, 901);
    EXPECT_EQ(message->status, 0);
    EXPECT_EQ(message->type, "系统消息");
    EXPECT_EQ(message->sendDate, "2016-05-02 09:16:00");

    // goodsInfo reads price from the string "50.00" into a double and maps picpath to pictureUrl.
    auto goods = ContentReplyParser::goodsInfo({{"picpath", "/goods/12.png"},
                                                {"goodsname", "50元话费充值卡"},
                                                {"id", 12},
                                                {"points", 5000},
                                                {"time", "2016-05-01"},
                                                {"price", "50.00"}});
    EXPECT_EQ(goods->pictureUrl, "/goods/12.png");
    EXPECT_EQ(goods->name, "50元话费充值卡");
    EXPECT_EQ(goods->goodId, 12);
    EXPECT_EQ(goods->points, 5000);
    EXPECT_EQ(goods->datetime, "2016-05-01");
    EXPECT_EQ(goods->price, 50.0);
}

TEST(ContentReplyParserTest, InviteCode) {
    // inviteCode puts code into codeLink and picName into shareUrl, so the share image address
    // ends up in shareUrl.
    auto code = ContentReplyParser::inviteCode({{"code", "https://www.example.cn/invite?c=A8K2"},
                                                {"desc", "注册即送588元红包"},
                                                {"title", "邀请好友"},
                                                {"picName", "https://img.example.cn/share.png"}});
    EXPECT_EQ(code->codeLink, "https://www.example.cn/invite?c=A8K2");
    EXPECT_EQ(code->desc, "注册即送588元红包");
    EXPECT_EQ(code->title, "邀请好友");
    EXPECT_EQ(code->shareUrl, "https://img.example.cn/share.png");
}

TEST(ContentReplyParserTest, InviteInfoWithItsFriends) {
    // The friend list mixes a full entry, two entries with different moneystatus forms, a bare
    // string and an entry with no moneystatus. This checks both filtering of entries and
    // conversion to bool.
    auto invite = ContentReplyParser::inviteInfo(Json::parse(R"({
        "invitenum": 3, "invitemoney": "60.5",
        "inviteFriendList": [
            {"nickname": "李四", "redmoneyamount": 20, "inviteeregdate": "2016-05-03", "statu": 1,
             "moneystatus": 1, "way": 2},
            {"nickname": "王五", "moneystatus": "true"},
            {"nickname": "赵六", "moneystatus": 0},
            "not a friend",
            {"nickname": "钱七"}
        ]
    })"));
    EXPECT_EQ(invite->inviteCount, 3);
    EXPECT_EQ(invite->inviteReward, 60.5);
    // Five entries go in and four come out, because the bare string entry is dropped.
    ASSERT_EQ(invite->inviteFriendList.size(), 4u);
    const FriendInfo& first = *invite->inviteFriendList[0];
    EXPECT_EQ(first.nickname, "李四");
    EXPECT_EQ(first.inviteReward, 20.0);
    EXPECT_EQ(first.registerDate, "2016-05-03");
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.way, 2);
    // In the kept order, moneystatus 1 and "true" give true, while 0 and a missing key give false.
    const bool valid[] = {true, true, false, false};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(invite->inviteFriendList[i]->rewardValid, valid[i]) << i;

    // A reply without inviteFriendList yields an empty list rather than a failure.
    EXPECT_TRUE(ContentReplyParser::inviteInfo({{"invitenum", 0}})->inviteFriendList.empty());
}

TEST(ContentReplyParserTest, UpdateFlag) {
    auto update = ContentReplyParser::updateInfo(
        {{"desc", "1. 修复已知问题"}, {"flag", 2}, {"url", "https://www.example.cn/app"}});
    EXPECT_EQ(update->desc, "1. 修复已知问题");
    // The raw flag 2 equals the kOptionalUpdate constant.
    EXPECT_EQ(update->flag, UpdateInfo::kOptionalUpdate);
    EXPECT_EQ(update->url, "https://www.example.cn/app");

    // A missing flag reads as 0.
    EXPECT_EQ(ContentReplyParser::updateInfo({{"desc", ""}})->flag, 0);
}

} // namespace
