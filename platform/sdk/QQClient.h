#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// What the QQ client library sends and answers.
struct QQNewsObject {
    static constexpr int contentTypeNews = 3;

    std::string url;
    std::string title;
    std::string description;
    std::string previewImageURL;
    int cflag = 0;
    int shareDestType = 0;
    int targetContentType = contentTypeNews;
};

struct QQSendMessageRequest {
    QQNewsObject message;
};

struct QQResponse {
    static constexpr int sendMessageType = 2;

    int type = sendMessageType;
    std::string result; // "0" sent, "-1" failed, "-4" cancelled
    std::string errorDescription;
};

// Where a request went.
enum class QQDestination { chat, qzone };

// The library's result codes for a send.
enum class QQSendResult { sent = 0, qqNotInstalled = 1, appNotRegistered = 6, messageTypeInvalid = 7 };

class QQApiDelegate {
public:
    virtual ~QQApiDelegate() = default;
    virtual void onReq() {}
    virtual void onResp(const QQResponse& response) { (void)response; }
    virtual void isOnlineResponse() {}
};

class QQSessionDelegate {
public:
    virtual ~QQSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool cancelled) { (void)cancelled; }
    virtual void tencentDidNotNetWork() {}
    virtual void getUserInfoResponse() {}
};

// The library's authorisation object: making one registers the app id.
class QQOAuth {
public:
    QQOAuth(std::string appId, std::weak_ptr<QQSessionDelegate> delegate);

    const std::string& appId() const { return appId_; }
    std::shared_ptr<QQSessionDelegate> sessionDelegate() const { return delegate_.lock(); }

    // The authorisation side of a returning URL: true when it is addressed
    // to this app.
    static bool handleOpenURL(const std::string& url);

private:
    std::string appId_;
    std::weak_ptr<QQSessionDelegate> delegate_;
};

// A stand-in of the QQ client library: records what it was sent and
// answers the URLs with which the QQ app returns (made by replyUrl). The
// app counts as installed with the setting "/share/qqInstalled" (false
// unless set). Main thread only.
class QQClient {
public:
    static constexpr const char* replyHost = "response_from_qq";

    struct Sent {
        QQDestination destination;
        QQSendMessageRequest request;
    };

    static bool isQQInstalled();
    static QQSendResult sendReq(const QQSendMessageRequest& request);
    static QQSendResult sendReqToQZone(const QQSendMessageRequest& request);
    // The message side of a returning URL: hands the reply to the delegate.
    static bool handleOpenURL(const std::string& url, QQApiDelegate* delegate);

    // For tests.
    static const std::optional<std::string>& registeredAppId();
    static const std::vector<Sent>& sentRequests();
    static const std::vector<std::string>& handledUrls();
    static std::string replyUrl(const QQResponse& response);
    static void resetForTesting();

private:
    friend class QQOAuth;
    static void registerApp(const std::string& appId);
    static QQSendResult send(QQDestination destination, const QQSendMessageRequest& request);
    static std::string scheme();
};

} // namespace sdk
