/*
 * Checks base::RunLoop, a queue of immediate and delayed work with a pluggable clock, along with
 * its timers and its wakeups across threads. The fixture installs a TestClock, so delayed work
 * runs only when advance moves time. Tests with a plain loop run on the system clock, post from
 * other threads and depend on Wakeup to end waits. note builds a callback that appends a label to
 * order, so each test checks what ran by comparing that list.
 */
#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    base::RunLoop loop;
    // Declared after loop, so it is initialised from a fully built loop. From here on the loop
    // takes its time from this clock.
    std::shared_ptr<base::TestClock> clock = loop.useTestClock();
    std::vector<std::string> order;
    // s is captured by value, so the label outlives the call that built the callback.
    auto note(std::string s) {
        return [this, s] { order.push_back(s); };
    }
};

TEST_F(RunLoopTest, AsyncRunsInPostOrderAndWorkPostedWhileRunningComesAfter) {
    loop.async([this] {
        order.push_back("a");
        loop.async(note("c"));
    });
    loop.async(note("b"));
    // The count is 3 because c, posted while a ran, runs in the same call. c comes after b, which
    // was already queued.
    EXPECT_EQ(loop.runUntilIdle(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RunLoopTest, DelayedWorkRunsInTimeOrderWithTiesInPostOrder) {
    loop.asyncAfter(2s, note("2s"));
    loop.asyncAfter(1s, note("1s-first"));
    loop.asyncAfter(1s, note("1s-second"));
    // A zero delay is due at once, so only "now" runs before time moves.
    loop.asyncAfter(0s, note("now"));
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    // 1500ms passes the 1s mark, so both 1s tasks run in posting order. The 2s task needs the next
    // 500ms.
    loop.advance(1500ms);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "1s-first", "1s-second"}));
    loop.advance(500ms);
    EXPECT_EQ(order.back(), "2s");
}

TEST_F(RunLoopTest, AdvanceStopsAtEachDueTimeSoWorkSeesItsOwnTime) {
    std::vector<base::Duration> seenAt;
    const auto start = clock->now();
    loop.asyncAfter(3s, [&] { seenAt.push_back(clock->now() - start); });
    loop.asyncAfter(1s, [&] {
        seenAt.push_back(clock->now() - start);
        // Posted during the advance and due within it: runs in the same advance.
        loop.asyncAfter(1s, [&] { seenAt.push_back(clock->now() - start); });
    });
    // advance stops at 1s and runs that task, which posts one due at 2s. It then stops at 2s and
    // at 3s, and the clock ends at 10s.
    loop.advance(10s);
    EXPECT_EQ(seenAt, (std::vector<base::Duration>{1s, 2s, 3s}));
    EXPECT_EQ(clock->now() - start, 10s);
}

TEST_F(RunLoopTest, WallTimeMovesWithTheTestClock) {
    const auto wall = clock->wallNow();
    loop.advance(90s);
    EXPECT_EQ(clock->wallNow() - wall, 90s);
}

// Real time counts a sleep, which delayed work does not see; a moved
// calendar moves nothing else.
TEST_F(RunLoopTest, SuspendAndMovedWallClockOnTheTestClock) {
    struct Case {
        const char* name;
        std::function<void()> move;
        // The expected changes in now(), realTime() and wallNow() after move runs.
        base::Duration monotonic, real, wall;
    };
    // suspend moves real and wall time by 3h but not monotonic time. Setting the wall clock back
    // moves only wall time, by -2h.
    const std::vector<Case> cases{
        {"advance", [&] { loop.advance(90s); }, 90s, 90s, 90s},
        {"suspend", [&] { clock->suspend(3h); }, 0s, 3h, 3h},
        {"wall moved back", [&] { clock->setWallTime(clock->wallNow() - 2h); }, 0s, 0s, -2h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto now = clock->now();
        const auto real = clock->realTime();
        const auto wall = clock->wallNow();
        bool ran = false;
        loop.asyncAfter(100s, [&] { ran = true; });
        c.move();
        EXPECT_EQ(clock->now() - now, c.monotonic);
        EXPECT_EQ(clock->realTime() - real, c.real);
        EXPECT_EQ(clock->wallNow() - wall, c.wall);
        EXPECT_FALSE(ran) << "delayed work runs on monotonic time";
        // Resets the loop and installs a new test clock, so each case measures from a fresh start.
        loop.reset();
        clock = loop.useTestClock();
    }
}

TEST(SystemClockTest, RealTimeIsNeverBehindMonotonicTime) {
    base::SystemClock clock;
    const auto monotonic = clock.now().time_since_epoch();
    // realTime on the system clock must not be less than the monotonic time since its epoch.
    EXPECT_GE(clock.realTime(), monotonic);
}

TEST_F(RunLoopTest, CancelledWorkNeverRuns) {
    auto id = loop.asyncAfter(1s, note("cancelled"));
    loop.asyncAfter(1s, note("kept"));
    // A second cancel of the same id returns false. The kept task, due at the same time, still
    // runs.
    EXPECT_TRUE(loop.cancel(id));
    EXPECT_FALSE(loop.cancel(id));
    loop.advance(2s);
    EXPECT_EQ(order, (std::vector<std::string>{"kept"}));
}

TEST_F(RunLoopTest, DelayedCallIsCancelledWhenItsOwnerGoes) {
    {
        // Leaving this scope destroys the call before its time, so "gone" never runs.
        base::DelayedCall call(loop);
        call.start(1s, note("gone"));
        EXPECT_TRUE(call.isPending());
    }
    base::DelayedCall call(loop);
    call.start(1s, note("first"));
    call.start(2s, note("restarted")); // a restart replaces the waiting call
    loop.advance(3s);
    EXPECT_EQ(order, (std::vector<std::string>{"restarted"}));
    EXPECT_FALSE(call.isPending());
}

TEST_F(RunLoopTest, RepeatingTimerTicksUntilStoppedEvenFromItsOwnTick) {
    base::RepeatingTimer timer(loop);
    int ticks = 0;
    timer.start(1s, [&] {
        // Stopping inside the third tick ends the timer, so a 10s advance gives exactly three
        // ticks.
        if (++ticks == 3) timer.stop();
    });
    loop.advance(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isRunning());
}

TEST(RunLoopThreads, PostFromWorkerWakesAWaitingLoop) {
    base::RunLoop loop;
    std::atomic<bool> delivered = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        // The post from another thread must wake the loop while it is blocked in runUntil.
        loop.async([&] { delivered = true; });
    });
    EXPECT_TRUE(loop.runUntil([&] { return delivered.load(); }));
    worker.join();
}

// Every hop wakes the other side's loop; one lost wake stalls the exchange
// until a bound runs out.
TEST(RunLoopThreads, PostsBetweenTwoLoopsAreNeverLost) {
    base::RunLoop mainLoop;
    base::RunLoop workerLoop;
    constexpr int rounds = 2000;
    int replies = 0;
    std::atomic<bool> stop = false;
    // The 60s bound keeps a lost wake from hanging the worker forever.
    std::thread worker([&] { workerLoop.runUntil([&] { return stop.load(); }, 60s); });
    std::function<void()> ping = [&] {
        workerLoop.async([&] {
            mainLoop.async([&] {
                // Each reply sends the next ping, so the 2000 round trips happen strictly one
                // after another.
                if (++replies < rounds) ping();
            });
        });
    };
    ping();
    EXPECT_TRUE(mainLoop.runUntil([&] { return replies == rounds; })) << replies << " replies";
    stop = true;
    // The empty task wakes the worker loop so it checks stop again and returns.
    workerLoop.async([] {});
    worker.join();
}

TEST(Wakeup, AWakeBeforeTheSleepIsKeptAndOtherwiseTheDeadlineEndsIt) {
    base::Wakeup wakeup;
    // Woken between the sleeper's last look and its sleep: no sleep at all.
    base::Wakeup::Ticket ticket = wakeup.prepare();
    wakeup.wake();
    auto started = std::chrono::steady_clock::now();
    // The wake came between prepare and wait, so the wait must return at once. 30s is a loose
    // upper bound.
    wakeup.wait(ticket, started + 60s);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

    // Nobody wakes: the wait lasts until its deadline, not less.
    ticket = wakeup.prepare();
    started = std::chrono::steady_clock::now();
    wakeup.wait(ticket, started + 50ms);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
}

TEST(RunLoopThreads, RunUntilGivesUpAtItsBound) {
    base::RunLoop loop;
    // The predicate is never true, so runUntil returns false once 30ms have passed.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 30ms));
}

TEST(RunLoopThreads, RunUntilRunsDelayedWorkOnTheSystemClock) {
    base::RunLoop loop;
    bool ran = false;
    loop.asyncAfter(10ms, [&] { ran = true; });
    // There is no test clock here, so the 10ms delay passes in real time while runUntil waits.
    EXPECT_TRUE(loop.runUntil([&] { return ran; }));
}

TEST(RunLoopThreads, QuitEndsRunFromAnotherThread) {
    base::RunLoop loop;
    int ran = 0;
    loop.async([&] { ++ran; });
    std::thread worker([&] {
        loop.async([&] { ++ran; });
        // quit comes after the second post, and the test expects run to run both queued tasks
        // before it ends.
        loop.quit();
    });
    worker.join();
    loop.run();
    EXPECT_EQ(ran, 2);
}

} // namespace
