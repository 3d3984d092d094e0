/*
 * Holds the user's points summary as four counters, each zero until filled.
 */
#pragma once

#include "platform/base/Object.h"

#include <cstdint>

// The user's points summary.
class UserPoint : public base::Object {
public:
    std::int32_t totalPoints = 0;
    std::int32_t usedPoints = 0;
    std::int32_t freezePoints = 0;
    std::int32_t expendPoints = 0;
};
