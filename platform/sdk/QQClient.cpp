/*
 * Keeps the QQ library's state (registered app id, sent requests, handled URLs) in one static
 * shared by QQOAuth and QQClient. Constructing a QQOAuth registers the app id, which sending and
 * URL handling require; the app's scheme is tencent followed by that id, so app id 123 gives
 * tencent123.
 */
#include "platform/sdk/QQClient.h"

#include "platform/base/AppSettings.h"
#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {

struct QQState {
    std::optional<std::string> appId;
    std::vector<QQClient::Sent> sent;
    std::vector<std::string> handled;
};

QQState& qqState() {
    static QQState s;
    return s;
}

} // namespace

QQOAuth::QQOAuth(std::string appId, std::weak_ptr<QQSessionDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {
    QQClient::registerApp(appId_);
}

bool QQOAuth::handleOpenURL(const std::string& url) {
    const auto reply = ReplyUrl::parse(url);
    // Only the scheme is checked here, so any host under the app's scheme counts.
    return reply && qqState().appId && reply->scheme == QQClient::scheme();
}

void QQClient::registerApp(const std::string& appId) { qqState().appId = appId; }

std::string QQClient::scheme() { return "tencent" + qqState().appId.value_or(""); }

bool QQClient::isQQInstalled() { return base::AppSettings::shared().flag("/share/qqInstalled", false); }

QQSendResult QQClient::send(QQDestination destination, const QQSendMessageRequest& request) {
    if (!qqState().appId) return QQSendResult::appNotRegistered;
    if (request.message.targetContentType != QQNewsObject::contentTypeNews) return QQSendResult::messageTypeInvalid;
    // Recorded before the install check, so a request is kept even when the answer is
    // qqNotInstalled; a request refused for no app id or a type other than news is not.
    qqState().sent.push_back({destination, request});
    return isQQInstalled() ? QQSendResult::sent : QQSendResult::qqNotInstalled;
}

QQSendResult QQClient::sendReq(const QQSendMessageRequest& request) { return send(QQDestination::chat, request); }

QQSendResult QQClient::sendReqToQZone(const QQSendMessageRequest& request) {
    return send(QQDestination::qzone, request);
}

bool QQClient::handleOpenURL(const std::string& url, QQApiDelegate* delegate) {
    const auto reply = ReplyUrl::parse(url);
    if (!reply || !qqState().appId || reply->scheme != scheme() || reply->host != replyHost) return false;
    qqState().handled.push_back(url);
    QQResponse response;
    // A missing or non-numeric type becomes 0.
    response.type = reply->number("type", 0);
    response.result = reply->value("result");
    response.errorDescription = reply->value("errorDescription");
    // The URL counts as handled even without a delegate.
    if (delegate) delegate->onResp(response);
    return true;
}

const std::optional<std::string>& QQClient::registeredAppId() { return qqState().appId; }

const std::vector<QQClient::Sent>& QQClient::sentRequests() { return qqState().sent; }

const std::vector<std::string>& QQClient::handledUrls() { return qqState().handled; }

std::string QQClient::replyUrl(const QQResponse& response) {
    ReplyUrl reply{scheme(), replyHost, {}};
    reply.values["type"] = std::to_string(response.type);
    reply.values["result"] = response.result;
    // An empty description is left out, so parsing the URL back yields an empty one again.
    if (!response.errorDescription.empty()) reply.values["errorDescription"] = response.errorDescription;
    return reply.text();
}

void QQClient::resetForTesting() { qqState() = QQState{}; }

} // namespace sdk
