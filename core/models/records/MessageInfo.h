#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// A message to the user.
class MessageInfo : public base::Object {
public:
    std::string content; // HTML
    std::int32_t messageId = 0;
    std::int32_t status = 0; // read flag as sent
    std::string type;
    std::string sendDate;
};
