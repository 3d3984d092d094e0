#pragma once

#include "platform/net/NetworkMonitor.h"

#include <filesystem>
#include <mutex>
#include <thread>

namespace net {

// The Linux monitor: a thread listens to the kernel's route socket (link,
// address and route changes) and, after each change, reads the interfaces
// again. The network is reachable when an interface other than loopback is
// up and running with an address that is not link-local: a mobile broadband
// interface (device type "wwan") counts as cellular (1), any other as the
// network that is not cellular (2); cellular is reported only when no other
// network is up. Only changes are reported, plus the state at start.
class NetlinkNetworkMonitor final : public NetworkMonitor {
public:
    NetlinkNetworkMonitor() = default;
    ~NetlinkNetworkMonitor() override;

    void startMonitoring() override;
    void stopMonitoring() override;

    // The status of the interfaces as they are now; `sysClassNet` is where
    // the kernel describes them (tests give a folder of their own).
    static std::int64_t currentStatus(const std::filesystem::path& sysClassNet = "/sys/class/net");

private:
    void run(int netlink, int wake);

    std::mutex mutex_;
    std::thread thread_;
    int wake_ = -1; // eventfd that ends the thread
};

} // namespace net
