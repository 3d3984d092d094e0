/*
 * Gives the system clock's real time from CLOCK_BOOTTIME. Also implements a test clock whose three
 * times move only through advance, suspend and setWallTime, each under one mutex.
 */
#include "platform/base/Clock.h"

#include <ctime>

namespace base {

Duration SystemClock::realTime() const {
    timespec ts{};
    // CLOCK_BOOTTIME keeps counting while the machine is suspended, unlike steady_clock.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

TestClock::TestClock(WallTime wallStart)
    : now_(std::chrono::hours(1)), real_(std::chrono::hours(1)), wall_(wallStart) {}

MonotonicTime TestClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

Duration TestClock::realTime() const {
    std::lock_guard lock(mutex_);
    return real_;
}

WallTime TestClock::wallNow() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

void TestClock::advance(Duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    real_ += by;
    // Wall time is converted to the system clock's tick; advancing by 1500 ms moves all three
    // times by 1500 ms.
    wall_ += std::chrono::duration_cast<WallTime::duration>(by);
}

void TestClock::suspend(Duration by) {
    std::lock_guard lock(mutex_);
    // now_ is left alone, so delayed work ordered by monotonic time does not see the sleep.
    real_ += by;
    wall_ += std::chrono::duration_cast<WallTime::duration>(by);
}

void TestClock::setWallTime(WallTime wall) {
    std::lock_guard lock(mutex_);
    wall_ = wall;
}

} // namespace base
