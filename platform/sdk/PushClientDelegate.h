#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// What the push client tells the app, on the main queue.
class PushClientDelegate {
public:
    virtual ~PushClientDelegate() = default;
    // The push service knows this device as `clientId`.
    virtual void pushClientDidRegister(const std::string& clientId) { (void)clientId; }
    virtual void pushClientDidFail(const std::string& error) { (void)error; }
    // A message of the app's server; the payload is absent for a message
    // without one.
    virtual void pushClientDidReceivePayload(const std::optional<std::vector<std::uint8_t>>& payload,
                                             const std::string& taskId, const std::string& messageId, bool offline,
                                             const std::string& appId) {
        (void)payload, (void)taskId, (void)messageId, (void)offline, (void)appId;
    }
};

} // namespace sdk
