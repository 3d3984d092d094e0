#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// The status of one server reply: a result code (0 success; see
// RequestResultCode) and a message, empty unless the server sent one. The
// object of most result notifications.
class RequestResult : public base::Object {
public:
    RequestResult() = default;
    explicit RequestResult(std::int32_t result, std::string message = {})
        : result(result), message(std::move(message)) {}

    std::int32_t result = 0;
    std::string message;
};

// A reply that came with its result and the result is success.
inline bool succeeded(const std::shared_ptr<RequestResult>& result) { return result && result->result == 0; }
