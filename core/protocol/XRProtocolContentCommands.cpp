// The content commands of XRProtocol: notices, messages, the points shop,
// invitation and the version check.

#include "core/protocol/XRProtocol.h"

#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/ContentReplyParser.h"
#include "core/models/records/ReplyReader.h"
#include "core/protocol/IBRQProtocolDelegate.h"

// The server answers with the id of its newest company notice. On failure the delegate gets 0.
void XRProtocol::queryNewNoticeList() {
    sendCommand("getIdForNewCompanyNotice", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        const std::int32_t noticeId = result->result == 0 ? ReplyReader(reply).int32("id") : 0;
        self.callDelegate([result, noticeId](IBRQProtocolDelegate& delegate) {
            delegate.onQueryNewNoticeListResult(result, noticeId);
        });
    });
}

void XRProtocol::queryCompanyNotice(std::int32_t page, std::int32_t size, std::int32_t type, std::int64_t requestType) {
    Json params = pageParams(page, size);
    params["type"] = type;
    // The notice id is always sent as 0, whatever page is asked for.
    params["id"] = 0;
    sendCommand("getCompanyNotice", std::move(params),
                [requestType, type](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<NoticeInfo> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("companyNoticeList", ContentReplyParser::noticeInfo);
                    }
                    self.callDelegate([result, total, list = std::move(list), requestType,
                                       type](IBRQProtocolDelegate& d) {
                        d.onQueryNoticeList(result, total, list, requestType, type);
                    });
                });
}

void XRProtocol::queryUnreadMessageCount() {
    sendCommand("getUnReadMessageCount", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        // On failure the count is 0, so only the result tells a failure apart from an empty
        // mailbox.
        const std::int32_t count = result->result == 0 ? ReplyReader(reply).int32("count") : 0;
        self.callDelegate([result, count](IBRQProtocolDelegate& delegate) {
            delegate.onQueryUnReadMessageCount(result, count);
        });
    });
}

void XRProtocol::queryMessageList(std::int32_t page, std::int32_t size, std::int64_t requestType) {
    // Only the paging fields are sent. requestType is handed back to the delegate with the total
    // and the list, which stay 0 and empty on failure.
    sendCommand("getMessageInfoList", pageParams(page, size),
                [requestType](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<MessageInfo> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("messageList", ContentReplyParser::messageInfo);
                    }
                    self.callDelegate([result, total, list = std::move(list), requestType](IBRQProtocolDelegate& d) {
                        d.onQueryMessageCountResult(result, total, list, requestType);
                    });
                });
}

void XRProtocol::sendReadMessageId(std::int32_t messageId) {
    // Only the message id is sent, and the answer carries just the result.
    sendCommand("readMessage", Json{{"id", messageId}}, [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        self.callDelegate([result](IBRQProtocolDelegate& delegate) { delegate.onSendReadMessage(result); });
    });
}

void XRProtocol::sendDeleteMessage(std::int32_t messageId) {
    // The command name is sent as written here. Like the read command, the answer carries only the
    // result.
    sendCommand("deletMessage", Json{{"id", messageId}}, [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        self.callDelegate([result](IBRQProtocolDelegate& delegate) { delegate.onDeleteMessage(result); });
    });
}

void XRProtocol::queryProductList(std::int32_t page, std::int32_t size, std::int64_t requestType) {
    // On failure the delegate gets total 0 and an empty list of goods.
    sendCommand("getScoreGoodsList", pageParams(page, size),
                [requestType](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<GoodsInfo> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("scoreGoodsList", ContentReplyParser::goodsInfo);
                    }
                    self.callDelegate([result, total, list = std::move(list), requestType](IBRQProtocolDelegate& d) {
                        d.onQueryProductListResult(result, total, list, requestType);
                    });
                });
}

void XRProtocol::exchange(std::int32_t goodsId) {
    sendCommand("scoreExchange", Json{{"id", goodsId}}, [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        // A success carries the server's words about the exchange.
        if (result->result == 0) result->message = ReplyReader(reply).text("statusMessage");
        self.callDelegate([result](IBRQProtocolDelegate& delegate) { delegate.onExchangeResult(result); });
    });
}

void XRProtocol::queryInviteCode(std::int64_t type) {
    // The invite type is sent unchanged. On failure the delegate gets a null invite code.
    sendCommand("getInviteCode", Json{{"type", type}}, [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<InviteCode> info;
        if (result->result == 0) info = ContentReplyParser::inviteCode(reply);
        self.callDelegate([result, info](IBRQProtocolDelegate& delegate) { delegate.onQueryInviteCode(result, info); });
    });
}

void XRProtocol::queryInvitedFriendList() {
    // The reply is parsed as a whole into one InviteInfo, and it stays null on failure.
    sendCommand("getInviteFriendList", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<InviteInfo> info;
        if (result->result == 0) info = ContentReplyParser::inviteInfo(reply);
        self.callDelegate([result, info](IBRQProtocolDelegate& delegate) {
            delegate.onQueryInviteFriendListResult(result, info);
        });
    });
}

void XRProtocol::checkVersion() {
    // The body carries a fixed "type" of 1 with the running app's version string.
    Json params{{"type", 1}, {"currentVersion", QVDeviceUtils::appVersion()}};
    sendCommand("checkVersion", std::move(params), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<UpdateInfo> info;
        // On failure the delegate gets a null update info.
        if (result->result == 0) info = ContentReplyParser::updateInfo(reply);
        self.callDelegate([result, info](IBRQProtocolDelegate& delegate) { delegate.onCheckVersion(result, info); });
    });
}
