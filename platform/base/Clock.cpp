#include "platform/base/Clock.h"

namespace base {

TestClock::TestClock(WallTime wallStart) : now_(std::chrono::hours(1)), wall_(wallStart) {}

MonotonicTime TestClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

WallTime TestClock::wallNow() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

void TestClock::advance(Duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    wall_ += std::chrono::duration_cast<WallTime::duration>(by);
}

void TestClock::setWallTime(WallTime wall) {
    std::lock_guard lock(mutex_);
    wall_ = wall;
}

} // namespace base
