#pragma once

#include "platform/base/Clock.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace base {

// Puts one thread to sleep until another wakes it, without losing a wake
// that comes between the sleeper's last look at its work and its sleep:
//
//     const auto ticket = wakeup.prepare(); // before the last look
//     if (there is nothing to do) wakeup.wait(ticket, deadline);
//     else wakeup.cancel();
//
// The waker makes its work visible first (under the lock the sleeper looks
// under), then calls wake(). A wake with nobody asleep costs no system call.
class Wakeup {
public:
    using Ticket = std::uint32_t;

    Ticket prepare();
    // Sleeps until a wake() after prepare(), or until the deadline (none: no
    // deadline). It may also return early; the caller looks again.
    void wait(Ticket ticket, std::optional<MonotonicTime> deadline = std::nullopt);
    void cancel(); // instead of wait(): there was work after all
    void wake();

private:
    std::atomic<std::uint32_t> epoch_{0};   // the futex word
    std::atomic<std::uint32_t> sleepers_{0}; // between prepare() and the end of wait()
};

// The app's main queue: work posted with async() runs in order on the thread
// that drives the loop; delayed work runs when the loop's clock reaches its
// time, in time order (ties in the order they were posted). async,
// asyncAfter and cancel may be called from any thread; a post from a worker
// wakes a waiting loop (and costs no system call while the loop is busy).
class RunLoop {
public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t; // 0 is never an id

    RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main queue; bound to the first thread that drives it.
    static RunLoop& main();

    void async(Task task);
    TaskId asyncAfter(Duration delay, Task task);
    // True when the delayed task was still waiting and now never runs.
    bool cancel(TaskId id);

    bool isCurrentThread() const;

    const Clock& clock() const;
    void setClock(std::shared_ptr<Clock> clock);
    // Installs a fresh test clock (tests only) and returns it.
    std::shared_ptr<TestClock> useTestClock();

    // Runs posted work and due delayed work until none is left; never waits.
    // Returns how many tasks ran.
    std::size_t runUntilIdle();
    // How long runUntil() waits unless told: a bound that only a fault
    // reaches, never a slow or loaded machine.
    static constexpr Duration kDefaultBound = std::chrono::seconds(60);
    // Runs work, waiting for posts and due times, until done() holds or the
    // real-time bound passes. Returns done().
    bool runUntil(const std::function<bool()>& done, Duration bound = kDefaultBound);
    // Test clock only: moves time forward by `by`, stopping at each due time in
    // order to run the work due then (and whatever it posts).
    void advance(Duration by);

    // The app's loop: runs until quit().
    void run();
    void quit();

    std::size_t pendingDelayedCount() const;
    // When the earliest delayed task is due (none: nothing is waiting).
    std::optional<MonotonicTime> nextDueTime() const;
    // Called after every post or delayed post, on the posting thread, so that
    // a host event loop can drive this one without polling (none: nobody).
    void setPostObserver(std::function<void()> observer);
    // Drops every waiting task and restores the system clock (between tests).
    void reset();

private:
    using DelayKey = std::pair<MonotonicTime, std::uint64_t>;

    void bindThread();
    bool runOneReady(); // one posted or due task; false when none
    bool usesTestClock() const;
    void notifyPosted();

    mutable std::mutex mutex_;
    Wakeup wakeup_;
    std::deque<Task> ready_;
    std::map<DelayKey, Task> delayed_;
    std::unordered_map<TaskId, DelayKey> delayedKeys_;
    std::uint64_t nextSeq_ = 1;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<TestClock> testClock_;
    std::thread::id thread_;
    bool quit_ = false;
    std::shared_ptr<const std::function<void()>> postObserver_;
};

// A one-off delayed call on a run loop, owned by the object that starts it:
// destroying or restarting it cancels the waiting call. Main-thread use only.
class DelayedCall {
public:
    explicit DelayedCall(RunLoop& loop = RunLoop::main()) : loop_(loop) {}
    ~DelayedCall() { cancel(); }
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    void start(Duration delay, RunLoop::Task task);
    void cancel();
    bool isPending() const { return id_ != 0; }

private:
    RunLoop& loop_;
    RunLoop::TaskId id_ = 0;
};

// A timer that fires every `interval` until stopped or destroyed.
class RepeatingTimer {
public:
    explicit RepeatingTimer(RunLoop& loop = RunLoop::main()) : call_(loop) {}

    void start(Duration interval, RunLoop::Task tick);
    void stop();
    bool isRunning() const { return call_.isPending(); }

private:
    void arm();

    DelayedCall call_;
    Duration interval_{};
    RunLoop::Task tick_;
};

} // namespace base
