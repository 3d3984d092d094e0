#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// What the Weibo client library sends and answers.
struct WeiboAuthorizeRequest {
    std::string redirectURI;
    std::string scope;
};

struct WeiboWebPage {
    std::string objectID;
    std::string title;
    std::string description;
    std::string webpageUrl;
    std::vector<std::uint8_t> thumbnailData; // JPEG
};

struct WeiboMessage {
    std::string text;
    std::optional<WeiboWebPage> mediaObject;
};

struct WeiboSendMessageRequest {
    WeiboMessage message;
    WeiboAuthorizeRequest authRequest;
    std::optional<std::string> accessToken;
};

struct WeiboResponse {
    enum class Kind { authorize, sendMessage, other };
    static constexpr int success = 0;
    static constexpr int userCancel = -1;
    static constexpr int sentFail = -2;

    Kind kind = Kind::sendMessage;
    int statusCode = success;
    // An authorisation's result.
    std::string userID;
    std::string accessToken;
};

class WeiboDelegate {
public:
    virtual ~WeiboDelegate() = default;
    virtual void didReceiveWeiboRequest() {}
    virtual void didReceiveWeiboResponse(const WeiboResponse& response) { (void)response; }
};

// A stand-in of the Weibo client library: records the registration, the
// debug mode and the requests, and answers the URLs with which the Weibo
// app returns (made by replyUrl). Installed with the setting
// "/share/weiboInstalled" (false unless set). Main thread only.
class WeiboClient {
public:
    static constexpr const char* replyHost = "response";

    static void enableDebugMode(bool enabled);
    static bool registerApp(const std::string& appKey);
    static bool isWeiboAppInstalled();
    static bool sendRequest(const WeiboSendMessageRequest& request);
    static bool handleOpenURL(const std::string& url, WeiboDelegate* delegate);

    // For tests.
    static bool debugMode();
    static const std::optional<std::string>& registeredAppKey();
    static const std::vector<WeiboSendMessageRequest>& sentRequests();
    static const std::vector<std::string>& handledUrls();
    static std::string replyUrl(const WeiboResponse& response);
    static void resetForTesting();
};

} // namespace sdk
