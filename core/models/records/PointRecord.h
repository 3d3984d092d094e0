#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// One entry of the user's points history.
class PointRecord : public base::Object {
public:
    std::string receivedDate;
    std::string pointName;
    std::string status;
    std::int32_t point = 0;
};
