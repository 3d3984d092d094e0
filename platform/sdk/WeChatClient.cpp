#include "platform/sdk/WeChatClient.h"

#include "platform/base/AppSettings.h"
#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {

struct State {
    std::optional<std::string> appId;
    std::vector<WeChatSendMessageRequest> sent;
    std::vector<std::string> handled;
};

State& state() {
    static State s;
    return s;
}

} // namespace

bool WeChatClient::registerApp(const std::string& appId) {
    if (appId.empty()) return false;
    state().appId = appId;
    return true;
}

bool WeChatClient::isWXAppInstalled() { return base::AppSettings::shared().flag("/share/wechatInstalled", false); }

bool WeChatClient::sendReq(const WeChatSendMessageRequest& request) {
    if (!state().appId) return false;
    state().sent.push_back(request);
    return isWXAppInstalled();
}

bool WeChatClient::handleOpenURL(const std::string& url, WeChatDelegate* delegate) {
    const auto reply = ReplyUrl::parse(url);
    if (!reply || !state().appId || reply->scheme != *state().appId || reply->host != "platformid=wechat") return false;
    state().handled.push_back(url);
    WeChatResponse response;
    response.kind = reply->value("type") == "send" ? WeChatResponse::Kind::sendMessage : WeChatResponse::Kind::other;
    response.errCode = reply->number("errCode", WeChatResponse::common);
    response.errStr = reply->value("errStr");
    if (delegate) delegate->onResp(response);
    return true;
}

const std::optional<std::string>& WeChatClient::registeredAppId() { return state().appId; }

const std::vector<WeChatSendMessageRequest>& WeChatClient::sentRequests() { return state().sent; }

const std::vector<std::string>& WeChatClient::handledUrls() { return state().handled; }

std::string WeChatClient::replyUrl(const WeChatResponse& response) {
    ReplyUrl reply{state().appId.value_or("wx"), replyHost, {}};
    reply.values["type"] = response.kind == WeChatResponse::Kind::sendMessage ? "send" : "other";
    reply.values["errCode"] = std::to_string(response.errCode);
    if (!response.errStr.empty()) reply.values["errStr"] = response.errStr;
    return reply.text();
}

void WeChatClient::resetForTesting() { state() = State{}; }

} // namespace sdk
