#pragma once

#include "platform/base/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace sim {

// Holds a simulator handler's answer until opened. Handlers run on the
// simulator's threads, so the client really waits. Opens when destroyed and
// waits for its waiting handlers to leave it, so no handler outlives its test
// waiting or wakes on a gate that is gone. The end of a test opens every gate
// still shut (openAll, before the simulator stops), so a test that fails
// with a gate shut ends at once, not at the gate's bound.
class ReplyGate {
public:
    ReplyGate() {
        std::lock_guard lock(registry().mutex);
        registry().gates.insert(this);
    }
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;
    ~ReplyGate() {
        {
            std::lock_guard lock(registry().mutex);
            registry().gates.erase(this);
        }
        open();
        std::unique_lock lock(mutex_);
        left_.wait(lock, [this] { return waiting_ == 0; });
    }

    static void openAll() {
        std::lock_guard lock(registry().mutex);
        for (ReplyGate* gate : registry().gates) gate->open();
    }

    // Called by the handler: waits until opened (a minute at the most, a
    // bound only a test that forgot to open it reaches). A handler held is
    // news to a test awaiting it on the main queue: the queue is woken.
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        base::RunLoop::main().async([] {});
        opened_.wait_for(lock, base::RunLoop::kDefaultBound, [this] { return open_; });
        --waiting_;
        left_.notify_all();
    }
    // How many handlers wait at the gate now.
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    struct Registry {
        std::mutex mutex;
        std::set<ReplyGate*> gates;
    };
    static Registry& registry() {
        static Registry live;
        return live;
    }

    std::mutex mutex_;
    std::condition_variable opened_;
    std::condition_variable left_;
    bool open_ = false;
    int waiting_ = 0;
};

} // namespace sim
