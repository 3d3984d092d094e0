#pragma once

#include "platform/base/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sim {

// Holds a simulator handler's answer until opened. Handlers run on the
// simulator's threads, so the client really waits. Opens when destroyed, so
// no handler outlives its test waiting.
class ReplyGate {
public:
    ReplyGate() = default;
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;
    ~ReplyGate() { open(); }

    // Called by the handler: waits until opened (a minute at the most, a
    // bound only a test that forgot to open it reaches).
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, base::RunLoop::kDefaultBound, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

} // namespace sim
