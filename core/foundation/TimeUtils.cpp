/*
 * Clock helpers that all read the main run loop's clock through one local function, so a test
 * clock drives every value. date shifts that instant by the host's UTC offset, and the other
 * helpers turn instants into seconds or milliseconds since 1970.
 */
#include "core/foundation/TimeUtils.h"

#include "platform/base/DateFormat.h"
#include "platform/base/RunLoop.h"

#include <chrono>

namespace {

base::WallTime now() { return base::RunLoop::main().clock().wallNow(); }

} // namespace

base::WallTime TimeUtils::date() { return *convertToUTCDate(now()); }

std::optional<base::WallTime> TimeUtils::convertToUTCDate(std::optional<base::WallTime> date) {
    if (!date) return std::nullopt;
    return *date + base::DateFormat::hostUtcOffset(*date);
}

std::uint64_t TimeUtils::currentTimeMillis() {
    const double millis = timeIntervalSince1970(now()) * 1000.0;
    // An instant before 1970 gives a negative product, which is clamped to 0 instead of being cast
    // to an unsigned value.
    return millis > 0 ? static_cast<std::uint64_t>(millis) : 0;
}

std::string TimeUtils::timeSince1970() {
    return std::to_string(static_cast<long>(timeIntervalSince1970(now())));
}

std::string TimeUtils::detailDateString() {
    // thread_local gives each calling thread its own formatter, built on that thread's first call.
    thread_local const base::DateFormat format("yyyy_MM_dd HH:mm:ss");
    return format.format(now());
}

double TimeUtils::dateSeconds() { return timeIntervalSince1970(date()); }

double TimeUtils::timeIntervalSince1970(base::WallTime date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}
