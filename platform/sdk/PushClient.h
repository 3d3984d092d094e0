#pragma once

#include "platform/sdk/PushClientDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The push service's client. There is no push service on this platform:
// the client records every call the app makes, in order, and a test (or
// the desktop front end) plays the service's side through the play
// operations. Main thread only.
class PushClient {
public:
    struct Call {
        std::string name;              // "start", "registerDeviceToken", "resume", "setTags", "sendFeedback"
        std::vector<std::string> args; // start: app id, key, secret; setTags: the tags; sendFeedback: action, task, message
        bool operator==(const Call&) const = default;
    };

    static PushClient& shared();

    // Starts the client with the app's credentials; the delegate is held weakly.
    void start(const std::string& appId, const std::string& appKey, const std::string& appSecret,
               std::weak_ptr<PushClientDelegate> delegate);
    void registerDeviceToken(const std::string& token);
    // Wakes the client after a background fetch.
    void resume();
    // Answers whether the service took the tags.
    bool setTags(const std::vector<std::string>& tags);
    // Reports what the app did with a message; answers whether it was sent.
    bool sendFeedback(std::int32_t action, const std::string& taskId, const std::string& messageId);

    bool isStarted() const { return started_; }
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> calls(const std::string& name) const;

    // The service's side.
    void setTagsAnswer(bool accepted) { tagsAnswer_ = accepted; }
    void playRegistered(const std::string& clientId);
    void playError(const std::string& error);
    void playPayload(const std::optional<std::vector<std::uint8_t>>& payload, const std::string& taskId,
                     const std::string& messageId, bool offline, const std::string& appId);

    void resetForTesting();

private:
    PushClient() = default;
    std::shared_ptr<PushClientDelegate> delegate() const { return delegate_.lock(); }

    bool started_ = false;
    bool tagsAnswer_ = true;
    std::weak_ptr<PushClientDelegate> delegate_;
    std::vector<Call> calls_;
};

} // namespace sdk
