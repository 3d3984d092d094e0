#pragma once

#include <chrono>
#include <mutex>

namespace base {

using Duration = std::chrono::steady_clock::duration;
using MonotonicTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// The time that the run loop and the app read. Monotonic time orders delayed
// work; wall time is the calendar time the app shows and compares with
// deadlines from the server.
class Clock {
public:
    virtual ~Clock() = default;
    virtual MonotonicTime now() const = 0;
    virtual WallTime wallNow() const = 0;
};

class SystemClock final : public Clock {
public:
    MonotonicTime now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when a test moves it; both times move together.
class TestClock final : public Clock {
public:
    explicit TestClock(WallTime wallStart = WallTime(std::chrono::seconds(1'700'000'000)));

    MonotonicTime now() const override;
    WallTime wallNow() const override;

    void advance(Duration by);
    void setWallTime(WallTime wall);

private:
    mutable std::mutex mutex_;
    MonotonicTime now_;
    WallTime wall_;
};

} // namespace base
