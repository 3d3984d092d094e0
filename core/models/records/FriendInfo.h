#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// A friend the user invited.
class FriendInfo : public base::Object {
public:
    std::string nickname;
    double inviteReward = 0.0;
    std::string registerDate;
    std::int32_t status = 0; // as sent
    bool rewardValid = false;
    std::int32_t way = 0; // how the friend was invited, as sent
};
