#pragma once

#include "core/models/records/FriendInfo.h"
#include "core/models/records/GoodsInfo.h"
#include "core/models/records/InviteCode.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/records/NoticeInfo.h"
#include "core/models/records/UpdateInfo.h"

#include <nlohmann/json.hpp>

#include <memory>

// Makes the records of the notice, message, points-shop, invitation and
// version replies. Every function accepts any JSON value and always returns
// a record.
class ContentReplyParser {
public:
    using Json = nlohmann::json;

    // An item of "companyNoticeList".
    static std::shared_ptr<NoticeInfo> noticeInfo(const Json& item);
    // An item of "messageList".
    static std::shared_ptr<MessageInfo> messageInfo(const Json& item);
    // An item of "scoreGoodsList".
    static std::shared_ptr<GoodsInfo> goodsInfo(const Json& item);
    // The reply of "getInviteCode".
    static std::shared_ptr<InviteCode> inviteCode(const Json& reply);
    // The reply of "getInviteFriendList", with its friends.
    static std::shared_ptr<InviteInfo> inviteInfo(const Json& reply);
    // An item of "inviteFriendList".
    static std::shared_ptr<FriendInfo> friendInfo(const Json& item);
    // The reply of "checkVersion"; a reply without "flag" gives flag 0.
    static std::shared_ptr<UpdateInfo> updateInfo(const Json& reply);
};
