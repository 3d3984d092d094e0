#pragma once

#include "platform/base/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

// Clock values of the app, read from the main run loop's clock (a test clock
// in tests).
class TimeUtils {
public:
    // The current instant moved forward by the local zone's offset from GMT:
    // local wall-clock time carried in a date. Deadlines computed from it
    // (the countdowns) are in the same base, so only differences matter.
    static base::WallTime date();
    // The date moved forward by the local zone's offset at that date.
    static std::optional<base::WallTime> convertToUTCDate(std::optional<base::WallTime> date);
    // Milliseconds since 1970 (truncated).
    static std::uint64_t currentTimeMillis();
    // Whole seconds since 1970 as decimal text.
    static std::string timeSince1970();
    // The current local time, "yyyy_MM_dd HH:mm:ss".
    static std::string detailDateString();

    static double timeIntervalSince1970(base::WallTime date);
    // date() in seconds since 1970: the time base of the deadlines and the
    // countdowns that read them.
    static double dateSeconds();
};
