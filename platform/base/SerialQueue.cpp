/*
 * Runs tasks in FIFO order on one named worker thread started by the constructor. async() queues
 * under a mutex and signals a condition variable. sync() waits on a promise, or runs the task
 * directly when called on the queue's thread. The destructor sets stopping_, and the worker
 * finishes every queued task before it exits and is joined.
 */
#include "platform/base/SerialQueue.h"

#include <future>
#include <pthread.h>

namespace base {

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { loop(); });
    // Linux keeps 15 bytes of a thread's name.
    pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::sync(Task task) {
    if (isCurrentThread()) {
        task();
        return;
    }
    std::promise<void> done;
    // The captures refer to this frame, which stays alive because this call waits for the promise.
    async([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

void SerialQueue::loop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Empty here only when stopping_ is set, so tasks queued before destruction still run.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace base
