#pragma once

#include <chrono>
#include <mutex>

namespace base {

using Duration = std::chrono::steady_clock::duration;
using MonotonicTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// The time that the run loop and the app read. Monotonic time orders delayed
// work; it stops while the machine sleeps. Real time (time since boot) is
// monotonic time plus every sleep: what a person waited, whatever the
// machine did, for delays that must hold in real time (a lock). Wall time is
// the calendar time the app shows and compares with deadlines from the
// server; it may be moved either way.
class Clock {
public:
    virtual ~Clock() = default;
    virtual MonotonicTime now() const = 0;
    virtual Duration realTime() const = 0;
    virtual WallTime wallNow() const = 0;
};

class SystemClock final : public Clock {
public:
    MonotonicTime now() const override { return std::chrono::steady_clock::now(); }
    Duration realTime() const override; // CLOCK_BOOTTIME
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when a test moves it: advance() moves all three
// times together; a suspend moves real and wall time only, as the system's
// sleep does; setWallTime moves the calendar alone.
class TestClock final : public Clock {
public:
    explicit TestClock(WallTime wallStart = WallTime(std::chrono::seconds(1'700'000'000)));

    MonotonicTime now() const override;
    Duration realTime() const override;
    WallTime wallNow() const override;

    void advance(Duration by);
    void suspend(Duration by);
    void setWallTime(WallTime wall);

private:
    mutable std::mutex mutex_;
    MonotonicTime now_;
    Duration real_;
    WallTime wall_;
};

} // namespace base
