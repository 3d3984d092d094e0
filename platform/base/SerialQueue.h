#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace base {

// A named worker thread that runs its tasks one at a time, in the order
// they were posted. Destroying the queue runs what is already posted, then
// joins the thread.
class SerialQueue {
public:
    using Task = std::function<void()>;

    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& name() const { return name_; }
    void async(Task task);
    // Posts the task and waits until it has run (never from the queue itself).
    void sync(Task task);
    bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace base
