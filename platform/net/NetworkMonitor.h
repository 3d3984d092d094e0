#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace net {

// The network reachability monitor: one per process, shared by every
// transport. Status: -1 unknown (also before the first report), 0 not
// reachable, 1 reachable over the cellular network, 2 reachable over Wi-Fi
// (or any other network that is not cellular).
//
// Reports are delivered on the main queue: there the status is stored and
// then the handler is called, so status() and the handler always agree.
class NetworkMonitor {
public:
    using Handler = std::function<void(std::int64_t status)>;

    static constexpr std::int64_t unknown = -1;

    virtual ~NetworkMonitor() = default;

    // The process's monitor: the installed one, else a netlink monitor made
    // on first use.
    static std::shared_ptr<NetworkMonitor> shared();
    // Tests install a FakeNetworkMonitor before the first transport is made.
    static void setShared(std::shared_ptr<NetworkMonitor> monitor);

    // Replaces the status-change handler (main queue).
    void setStatusChangeHandler(Handler handler);
    // Starts watching; the current status is reported once monitoring runs.
    virtual void startMonitoring() = 0;
    virtual void stopMonitoring() = 0;

    // The last reported status; never blocks.
    std::int64_t status() const { return status_.load(); }

protected:
    // Any thread: hands the status to the main queue, where it is stored and
    // given to the handler.
    void report(std::int64_t status);

private:
    std::atomic<std::int64_t> status_{unknown};
    std::mutex mutex_;
    std::shared_ptr<Handler> handler_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace net
