#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

// One command on its way through the session layer: the command id (also the
// last segment of the command URL), the JSON body and the block that gets the
// result code and the reply (null when there is none).
struct XRRequest {
    using Json = nlohmann::json;
    using Block = std::function<void(std::int32_t code, const Json& reply)>;

    std::string messageId;
    Json params = Json::object(); // the session layer's own copy of the body
    Block block;
    // Set once the request has met an expired session: it has waited for one
    // renewal and is not renewed a second time.
    bool renewed = false;
    // Set when the user it was sent for logged out while it was on its way:
    // it was answered -6 then, and the reply that comes later is dropped.
    bool answered = false;
    // The transport's id of the request while it is on its way (0: none).
    std::uint64_t transportId = 0;
};
