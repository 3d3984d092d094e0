/*
 * Checks base::SerialQueue. Async tasks run one at a time, in posting order, on a thread other
 * than the caller's. Destroying the queue waits for queued tasks. sync blocks until its task is
 * done.
 */
#include "platform/base/SerialQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SerialQueueTest, RunsTasksInOrderOffTheCallingThreadAndDrainsOnDestruction) {
    std::vector<int> seen;
    bool offCaller = true;
    const auto caller = std::this_thread::get_id();
    {
        base::SerialQueue queue("FileLogPrinter");
        for (int i = 0; i < 100; ++i)
            queue.async([&, i] {
                seen.push_back(i);
                offCaller = offCaller && std::this_thread::get_id() != caller;
            });
    }
    // The queue was destroyed at the closing brace above, and every one of the 100 tasks must have
    // run by then.
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(offCaller);
}

TEST(SerialQueueTest, SyncWaitsForTheTaskAndRunsInlineOnItsOwnThread) {
    base::SerialQueue queue("worker");
    int value = 0;
    queue.sync([&] {
        queue.sync([&] { value = 1; }); // no deadlock from the queue's own thread
    });
    EXPECT_EQ(value, 1);
}

} // namespace
