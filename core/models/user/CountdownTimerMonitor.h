#pragma once

#include <cstdint>

// Told each second of the verification-code countdown how many seconds are
// left (59 down to 0).
class CountdownTimerMonitor {
public:
    virtual ~CountdownTimerMonitor() = default;
    virtual void onCountdownEvent(std::int64_t secondsLeft) = 0;
};
