/*
 * Wakeup is a futex sleep on an epoch counter. wake() moves the counter only when someone has
 * prepared, and wait() sleeps only while it still equals the ticket. RunLoop keeps a FIFO of ready
 * tasks and a map of delayed tasks keyed by due time and sequence, all under one mutex.
 * runOneReady() takes one task under the lock and runs it outside; run(), runUntil() and advance()
 * repeat that, sleeping on the Wakeup between batches. DelayedCall and RepeatingTimer build
 * one-shot and periodic calls on asyncAfter() and cancel().
 */
#include "platform/base/RunLoop.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cassert>
#include <climits>
#include <ctime>

namespace base {

Wakeup::Ticket Wakeup::prepare() {
    // Counted as a sleeper before the caller's last look, so a waker whose
    // work that look missed sees the count and moves the epoch on.
    sleepers_.fetch_add(1);
    return epoch_.load();
}

void Wakeup::wait(Ticket ticket, std::optional<MonotonicTime> deadline) {
    timespec at{};
    if (deadline) {
        // steady_clock is CLOCK_MONOTONIC, the clock of FUTEX_WAIT_BITSET.
        const auto since = std::max(deadline->time_since_epoch(), MonotonicTime::duration::zero());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        at.tv_sec = static_cast<time_t>(seconds.count());
        at.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    }
    // Returns at once when the epoch has moved since prepare().
    syscall(SYS_futex, &epoch_, FUTEX_WAIT_BITSET_PRIVATE, ticket, deadline ? &at : nullptr, nullptr,
            FUTEX_BITSET_MATCH_ANY);
    sleepers_.fetch_sub(1);
}

void Wakeup::cancel() {
    sleepers_.fetch_sub(1);
}

void Wakeup::wake() {
    // A sleeper counted here already holds a ticket that the bump below makes stale, so it cannot
    // sleep through this wake even before it reaches the futex.
    if (sleepers_.load() == 0) return;
    epoch_.fetch_add(1);
    syscall(SYS_futex, &epoch_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()) {}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(task));
    }
    wakeup_.wake();
    // Runs outside the lock and after the task is queued, so a host loop it prompts finds the
    // work.
    notifyPosted();
}

RunLoop::TaskId RunLoop::asyncAfter(Duration delay, Task task) {
    TaskId id;
    {
        std::lock_guard lock(mutex_);
        // Sequence numbers start at 1 and double as ids, so equal due times run in posting order
        // and no id is 0.
        id = nextSeq_++;
        // A negative delay counts as zero, making the task due now.
        DelayKey key{clock_->now() + std::max(delay, Duration::zero()), id};
        delayed_.emplace(key, std::move(task));
        delayedKeys_.emplace(id, key);
    }
    wakeup_.wake();
    notifyPosted();
    return id;
}

bool RunLoop::cancel(TaskId id) {
    std::lock_guard lock(mutex_);
    auto it = delayedKeys_.find(id);
    if (it == delayedKeys_.end()) return false;
    // runOneReady() erases the id when it takes the task, so cancelling a task that has already
    // started returns false.
    delayed_.erase(it->second);
    delayedKeys_.erase(it);
    return true;
}

bool RunLoop::isCurrentThread() const {
    std::lock_guard lock(mutex_);
    return thread_ == std::this_thread::get_id();
}

void RunLoop::bindThread() {
    std::lock_guard lock(mutex_);
    if (thread_ == std::thread::id()) thread_ = std::this_thread::get_id();
}

const Clock& RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return *clock_;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    // Null unless the clock is a TestClock; that null is what lets run() and runUntil() wake for
    // delayed due times and makes advance() do nothing.
    testClock_ = std::dynamic_pointer_cast<TestClock>(clock);
    clock_ = std::move(clock);
}

std::shared_ptr<TestClock> RunLoop::useTestClock() {
    auto clock = std::make_shared<TestClock>();
    setClock(clock);
    return clock;
}

bool RunLoop::usesTestClock() const {
    std::lock_guard lock(mutex_);
    return testClock_ != nullptr;
}

bool RunLoop::runOneReady() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        // Posted tasks go before due delayed ones, and one task is taken per call.
        if (!ready_.empty()) {
            task = std::move(ready_.front());
            ready_.pop_front();
        } else if (!delayed_.empty() && delayed_.begin()->first.first <= clock_->now()) {
            auto first = delayed_.begin();
            task = std::move(first->second);
            delayedKeys_.erase(first->first.second);
            delayed_.erase(first);
        } else {
            return false;
        }
    }
    // Run outside the lock so the task can post, cancel or use the loop's other calls.
    if (task) task();
    return true;
}

std::size_t RunLoop::runUntilIdle() {
    bindThread();
    std::size_t count = 0;
    while (runOneReady()) ++count;
    return count;
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration bound) {
    bindThread();
    // Measured on the real steady clock, even when the loop uses a test clock.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // The ticket is taken before ready_ is checked, so a post made after that check moves the
        // epoch and the wait returns at once.
        const Wakeup::Ticket ticket = wakeup_.prepare();
        std::unique_lock lock(mutex_);
        if (!ready_.empty()) {
            wakeup_.cancel();
            continue;
        }
        auto wakeAt = deadline;
        // Under a test clock, delayed work waits for advance(); only posts wake.
        if (!testClock_ && !delayed_.empty()) wakeAt = std::min(wakeAt, delayed_.begin()->first.first);
        lock.unlock();
        wakeup_.wait(ticket, wakeAt);
    }
}

void RunLoop::advance(Duration by) {
    bindThread();
    std::shared_ptr<TestClock> clock;
    {
        std::lock_guard lock(mutex_);
        clock = testClock_;
    }
    assert(clock && "advance() needs a test clock");
    if (!clock) return;
    const auto target = clock->now() + by;
    for (;;) {
        runUntilIdle();
        MonotonicTime next;
        {
            std::lock_guard lock(mutex_);
            // Due times past the target stay waiting; tasks posted while stepping that fall within
            // it are picked up by the next pass.
            if (delayed_.empty() || delayed_.begin()->first.first > target) break;
            next = delayed_.begin()->first.first;
        }
        // Example: advance(10s) with tasks at +3s and +7s moves the clock to +3s and runs, then to
        // +7s and runs, and the line after the loop moves it to +10s.
        if (next > clock->now()) clock->advance(next - clock->now());
    }
    if (target > clock->now()) clock->advance(target - clock->now());
    runUntilIdle();
}

void RunLoop::run() {
    bindThread();
    for (;;) {
        runUntilIdle();
        const Wakeup::Ticket ticket = wakeup_.prepare();
        std::unique_lock lock(mutex_);
        if (quit_) {
            wakeup_.cancel();
            quit_ = false; // a quit posted before run() ends the next run at once
            return;
        }
        if (!ready_.empty()) {
            wakeup_.cancel();
            continue;
        }
        std::optional<MonotonicTime> wakeAt;
        // With no due time the wait has no deadline and ends only on a wake.
        if (!testClock_ && !delayed_.empty()) wakeAt = delayed_.begin()->first.first;
        lock.unlock();
        wakeup_.wait(ticket, wakeAt);
    }
}

void RunLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wakeup_.wake();
}

std::optional<MonotonicTime> RunLoop::nextDueTime() const {
    std::lock_guard lock(mutex_);
    if (delayed_.empty()) return std::nullopt;
    return delayed_.begin()->first.first;
}

void RunLoop::setPostObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    postObserver_ = observer ? std::make_shared<const std::function<void()>>(std::move(observer)) : nullptr;
}

void RunLoop::notifyPosted() {
    std::shared_ptr<const std::function<void()>> observer;
    {
        std::lock_guard lock(mutex_);
        observer = postObserver_;
    }
    if (observer) (*observer)();
}

std::size_t RunLoop::pendingDelayedCount() const {
    std::lock_guard lock(mutex_);
    return delayed_.size();
}

void RunLoop::reset() {
    std::deque<Task> ready;
    std::map<DelayKey, Task> delayed;
    {
        std::lock_guard lock(mutex_);
        ready.swap(ready_);
        delayed.swap(delayed_);
        delayedKeys_.clear();
        // The thread binding is left as it is.
        clock_ = std::make_shared<SystemClock>();
        testClock_.reset();
        quit_ = false;
    }
    // The dropped tasks are destroyed here, outside the lock: their captures
    // may post or cancel.
}

void DelayedCall::start(Duration delay, RunLoop::Task task) {
    cancel();
    // The wrapper clears id_ before the task runs, so isPending() is false inside it and the task
    // may start this call again.
    id_ = loop_.asyncAfter(delay, [this, task = std::move(task)] {
        id_ = 0;
        task();
    });
}

void DelayedCall::cancel() {
    if (id_ != 0) loop_.cancel(id_);
    id_ = 0;
}

void RepeatingTimer::start(Duration interval, RunLoop::Task tick) {
    interval_ = interval;
    tick_ = std::move(tick);
    // Each tick is scheduled one interval after the previous tick ran, so lateness in running adds
    // up.
    arm();
}

void RepeatingTimer::stop() {
    call_.cancel();
    tick_ = nullptr;
}

void RepeatingTimer::arm() {
    call_.start(interval_, [this] {
        arm(); // re-armed first, so a tick that stops the timer ends it
        // Copied because a tick that calls stop() clears tick_, which would otherwise destroy the
        // function while it runs.
        auto tick = tick_;
        if (tick) tick();
    });
}

} // namespace base
