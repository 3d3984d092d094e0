/*
 * Records each call the app makes on the single client in the order made, with its arguments as
 * strings, and forwards the play operations to the delegate if it is still alive; tests read the
 * log through calls and clear everything with resetForTesting.
 */
#include "platform/sdk/PushClient.h"

namespace sdk {

PushClient& PushClient::shared() {
    static PushClient client;
    return client;
}

void PushClient::start(const std::string& appId, const std::string& appKey, const std::string& appSecret,
                       std::weak_ptr<PushClientDelegate> delegate) {
    started_ = true;
    delegate_ = std::move(delegate);
    calls_.push_back({"start", {appId, appKey, appSecret}});
}

void PushClient::registerDeviceToken(const std::string& token) { calls_.push_back({"registerDeviceToken", {token}}); }

void PushClient::resume() { calls_.push_back({"resume", {}}); }

bool PushClient::setTags(const std::vector<std::string>& tags) {
    calls_.push_back({"setTags", tags});
    // Answers whatever setTagsAnswer last set, true by default.
    return tagsAnswer_;
}

bool PushClient::sendFeedback(std::int32_t action, const std::string& taskId, const std::string& messageId) {
    calls_.push_back({"sendFeedback", {std::to_string(action), taskId, messageId}});
    // Feedback counts as sent only after start, though it is recorded either way.
    return started_;
}

std::vector<PushClient::Call> PushClient::calls(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& call : calls_)
        if (call.name == name) out.push_back(call);
    return out;
}

void PushClient::playRegistered(const std::string& clientId) {
    // A delegate that has been destroyed makes every play operation do nothing.
    if (auto d = delegate()) d->pushClientDidRegister(clientId);
}

void PushClient::playError(const std::string& error) {
    if (auto d = delegate()) d->pushClientDidFail(error);
}

void PushClient::playPayload(const std::optional<std::vector<std::uint8_t>>& payload, const std::string& taskId,
                             const std::string& messageId, bool offline, const std::string& appId) {
    if (auto d = delegate()) d->pushClientDidReceivePayload(payload, taskId, messageId, offline, appId);
}

void PushClient::resetForTesting() {
    started_ = false;
    // Restores the defaults too, so the next test starts with tags accepted.
    tagsAnswer_ = true;
    delegate_.reset();
    calls_.clear();
}

} // namespace sdk
