#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// What the WeChat client library sends and answers.
struct WeChatWebPage {
    std::string webpageUrl;
};

struct WeChatMediaMessage {
    std::string title;
    std::string description;
    std::string mediaTagName;
    std::vector<std::uint8_t> thumbData; // JPEG
    WeChatWebPage mediaObject;
};

struct WeChatSendMessageRequest {
    bool bText = false;
    WeChatMediaMessage message;
    int scene = 0; // 0 a chat, 1 moments
};

struct WeChatResponse {
    enum class Kind { sendMessage, other };
    static constexpr int success = 0;
    static constexpr int common = -1;
    static constexpr int userCancel = -2;
    static constexpr int sentFail = -3;

    Kind kind = Kind::sendMessage;
    int errCode = success;
    std::string errStr;
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onReq() {}
    virtual void onResp(const WeChatResponse& response) { (void)response; }
};

// A stand-in of the WeChat client library: it records the app id it was
// registered with and the requests it was sent, and answers the URLs with
// which the WeChat app returns (made by replyUrl) to a delegate. Whether
// the app is installed is the setting "/share/wechatInstalled" (false
// unless set: there is no such app on a desktop). Main thread only.
class WeChatClient {
public:
    static constexpr const char* replyHost = "platformId=wechat";

    static bool registerApp(const std::string& appId);
    static bool isWXAppInstalled();
    static bool sendReq(const WeChatSendMessageRequest& request);
    // Hands a reply in the URL to the delegate; false for a URL that is not
    // the WeChat app's reply to this app.
    static bool handleOpenURL(const std::string& url, WeChatDelegate* delegate);

    // For tests: what the library was given, and the URL of a reply.
    static const std::optional<std::string>& registeredAppId();
    static const std::vector<WeChatSendMessageRequest>& sentRequests();
    static const std::vector<std::string>& handledUrls();
    static std::string replyUrl(const WeChatResponse& response);
    static void resetForTesting();
};

} // namespace sdk
