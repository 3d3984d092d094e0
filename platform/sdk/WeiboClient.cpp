/*
 * Keeps the Weibo library's state (debug flag, app key, sent requests, handled URLs) in one
 * static; sending and URL handling require a registered key, and reply URLs use the scheme wb
 * followed by that key, so key 42 gives wb42. replyUrl and handleOpenURL write and read the same
 * kind, statusCode, userID and accessToken values.
 */
#include "platform/sdk/WeiboClient.h"

#include "platform/base/AppSettings.h"
#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {

struct WeiboState {
    bool debug = false;
    std::optional<std::string> appKey;
    std::vector<WeiboSendMessageRequest> sent;
    std::vector<std::string> handled;
};

WeiboState& weiboState() {
    static WeiboState s;
    return s;
}

std::string scheme() { return "wb" + weiboState().appKey.value_or(""); }

const char* kindName(WeiboResponse::Kind kind) {
    switch (kind) {
    case WeiboResponse::Kind::authorize: return "authorize";
    case WeiboResponse::Kind::sendMessage: return "send";
    case WeiboResponse::Kind::other: break;
    }
    // Reached for other and for any value outside the enum.
    return "other";
}

} // namespace

void WeiboClient::enableDebugMode(bool enabled) { weiboState().debug = enabled; }

bool WeiboClient::registerApp(const std::string& appKey) {
    // An empty key is refused and leaves any earlier one in place.
    if (appKey.empty()) return false;
    weiboState().appKey = appKey;
    return true;
}

bool WeiboClient::isWeiboAppInstalled() { return base::AppSettings::shared().flag("/share/weiboInstalled", false); }

bool WeiboClient::sendRequest(const WeiboSendMessageRequest& request) {
    if (!weiboState().appKey) return false;
    weiboState().sent.push_back(request);
    // Recorded before the install check, so the request is kept even when the answer is false
    // because the app is missing.
    return isWeiboAppInstalled();
}

bool WeiboClient::handleOpenURL(const std::string& url, WeiboDelegate* delegate) {
    const auto reply = ReplyUrl::parse(url);
    if (!reply || !weiboState().appKey || reply->scheme != scheme() || reply->host != replyHost) return false;
    weiboState().handled.push_back(url);
    WeiboResponse response;
    const std::string kind = reply->value("kind");
    response.kind = kind == "authorize" ? WeiboResponse::Kind::authorize
                    : kind == "send"    ? WeiboResponse::Kind::sendMessage
                                        : WeiboResponse::Kind::other;
    // A missing or non-numeric statusCode reads as sentFail, and an unknown kind as other.
    response.statusCode = reply->number("statusCode", WeiboResponse::sentFail);
    response.userID = reply->value("userID");
    response.accessToken = reply->value("accessToken");
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}

bool WeiboClient::debugMode() { return weiboState().debug; }

const std::optional<std::string>& WeiboClient::registeredAppKey() { return weiboState().appKey; }

const std::vector<WeiboSendMessageRequest>& WeiboClient::sentRequests() { return weiboState().sent; }

const std::vector<std::string>& WeiboClient::handledUrls() { return weiboState().handled; }

std::string WeiboClient::replyUrl(const WeiboResponse& response) {
    ReplyUrl reply{scheme(), replyHost, {}};
    reply.values["kind"] = kindName(response.kind);
    reply.values["statusCode"] = std::to_string(response.statusCode);
    // An empty user id and token are left out; reading the URL back gives empty strings for them
    // again.
    if (!response.userID.empty()) reply.values["userID"] = response.userID;
    if (!response.accessToken.empty()) reply.values["accessToken"] = response.accessToken;
    return reply.text();
}

// Clears the debug flag along with the key and logs.
void WeiboClient::resetForTesting() { weiboState() = WeiboState{}; }

} // namespace sdk
