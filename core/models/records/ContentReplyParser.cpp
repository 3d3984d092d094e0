/*
 * Copies content-reply JSON into records one key per field. Each function wraps its object in a
 * ReplyReader and returns a newly made record, so calls share no state. The JSON keys differ from
 * the field names, several in spelling, so these pairs are the only map between them. inviteInfo
 * is the one nested reader: it hands each item of the friend list to friendInfo, so friends are
 * read the same way wherever they appear.
 */
#include "core/models/records/ContentReplyParser.h"

#include "core/models/records/ReplyReader.h"

std::shared_ptr<NoticeInfo> ContentReplyParser::noticeInfo(const Json& item) {
    ReplyReader in(item);
    auto notice = std::make_shared<NoticeInfo>();
    notice->content = in.text("content");
    notice->noticeId = in.int32("id");
    // The time is stored as the text sent, not parsed into a date.
    notice->datetime = in.text("time");
    notice->title = in.text("title");
    return notice;
}

std::shared_ptr<MessageInfo> ContentReplyParser::messageInfo(const Json& item) {
    ReplyReader in(item);
    auto message = std::make_shared<MessageInfo>();
    message->content = in.text("content");
    message->messageId = in.int32("id");
    // The read flag lands in status as the number sent.
    message->status = in.int32("isread");
    message->type = in.text("messagetype");
    message->sendDate = in.text("sendtime");
    return message;
}

std::shared_ptr<GoodsInfo> ContentReplyParser::goodsInfo(const Json& item) {
    ReplyReader in(item);
    auto goods = std::make_shared<GoodsInfo>();
    goods->pictureUrl = in.text("picpath");
    goods->name = in.text("goodsname");
    goods->goodId = in.int32("id");
    goods->points = in.int32("points");
    goods->datetime = in.text("time");
    goods->price = in.real("price");
    return goods;
}

std::shared_ptr<InviteCode> ContentReplyParser::inviteCode(const Json& reply) {
    ReplyReader in(reply);
    auto code = std::make_shared<InviteCode>();
    // The share link comes from "code" and the share picture from "picName".
    code->codeLink = in.text("code");
    code->desc = in.text("desc");
    code->title = in.text("title");
    code->shareUrl = in.text("picName");
    return code;
}

std::shared_ptr<InviteInfo> ContentReplyParser::inviteInfo(const Json& reply) {
    ReplyReader in(reply);
    auto invite = std::make_shared<InviteInfo>();
    invite->inviteCount = in.int32("invitenum");
    invite->inviteReward = in.real("invitemoney");
    // Friends keep the reply's order; reserve sizes the vector once for the pointers that items
    // returns.
    auto friends = in.items("inviteFriendList");
    invite->inviteFriendList.reserve(friends.size());
    for (const Json* item : friends) invite->inviteFriendList.push_back(friendInfo(*item));
    return invite;
}

std::shared_ptr<FriendInfo> ContentReplyParser::friendInfo(const Json& item) {
    ReplyReader in(item);
    auto friendInfo = std::make_shared<FriendInfo>();
    friendInfo->nickname = in.text("nickname");
    friendInfo->inviteReward = in.real("redmoneyamount");
    friendInfo->registerDate = in.text("inviteeregdate");
    friendInfo->status = in.int32("statu");
    // moneystatus is read as a flag, the only boolean field among these records.
    friendInfo->rewardValid = in.flag("moneystatus");
    friendInfo->way = in.int32("way");
    return friendInfo;
}

std::shared_ptr<UpdateInfo> ContentReplyParser::updateInfo(const Json& reply) {
    ReplyReader in(reply);
    auto update = std::make_shared<UpdateInfo>();
    update->desc = in.text("desc");
    update->flag = in.int64("flag");
    update->url = in.text("url");
    return update;
}
