/*
 * Keeps the WeChat library's registered app id, sent requests and handled URLs in one static;
 * sending and URL handling require a registered id, and the app id itself is the scheme of the
 * reply URLs.
 */
#include "platform/sdk/WeChatClient.h"

#include "platform/base/AppSettings.h"
#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {

struct WeChatState {
    std::optional<std::string> appId;
    std::vector<WeChatSendMessageRequest> sent;
    std::vector<std::string> handled;
};

WeChatState& weChatState() {
    static WeChatState s;
    return s;
}

} // namespace

bool WeChatClient::registerApp(const std::string& appId) {
    // An empty id is refused and leaves any earlier one in place.
    if (appId.empty()) return false;
    weChatState().appId = appId;
    return true;
}

bool WeChatClient::isWXAppInstalled() { return base::AppSettings::shared().flag("/share/wechatInstalled", false); }

bool WeChatClient::sendReq(const WeChatSendMessageRequest& request) {
    if (!weChatState().appId) return false;
    // Recorded before the install check, so sendReq answers false both for a kept request when the
    // app is not installed and for a dropped one before registration.
    weChatState().sent.push_back(request);
    return isWXAppInstalled();
}

bool WeChatClient::handleOpenURL(const std::string& url, WeChatDelegate* delegate) {
    const auto reply = ReplyUrl::parse(url);
    if (!reply || !weChatState().appId || reply->scheme != *weChatState().appId || reply->host != "platformid=wechat") return false;
    weChatState().handled.push_back(url);
    WeChatResponse response;
    // Only type=send gives sendMessage; any other or missing type gives other, and a missing or
    // non-numeric errCode gives common.
    response.kind = reply->value("type") == "send" ? WeChatResponse::Kind::sendMessage : WeChatResponse::Kind::other;
    response.errCode = reply->number("errCode", WeChatResponse::common);
    response.errStr = reply->value("errStr");
    if (delegate) delegate->onResp(response);
    return true;
}

const std::optional<std::string>& WeChatClient::registeredAppId() { return weChatState().appId; }

const std::vector<WeChatSendMessageRequest>& WeChatClient::sentRequests() { return weChatState().sent; }

const std::vector<std::string>& WeChatClient::handledUrls() { return weChatState().handled; }

std::string WeChatClient::replyUrl(const WeChatResponse& response) {
    // Without a registered id the URL uses the scheme wx.
    ReplyUrl reply{weChatState().appId.value_or("wx"), replyHost, {}};
    reply.values["type"] = response.kind == WeChatResponse::Kind::sendMessage ? "send" : "other";
    reply.values["errCode"] = std::to_string(response.errCode);
    if (!response.errStr.empty()) reply.values["errStr"] = response.errStr;
    return reply.text();
}

void WeChatClient::resetForTesting() { weChatState() = WeChatState{}; }

} // namespace sdk
