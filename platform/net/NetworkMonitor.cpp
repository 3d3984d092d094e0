/*
 * Keeps the process's one monitor in a locked slot, made lazily as a netlink monitor unless one
 * was installed, and moves status reports from any thread onto the main run loop.
 */
#include "platform/net/NetworkMonitor.h"

#include "platform/net/NetlinkNetworkMonitor.h"

#include "platform/base/RunLoop.h"

namespace net {

namespace {

std::mutex sharedMutex;
std::shared_ptr<NetworkMonitor>& sharedSlot() {
    static std::shared_ptr<NetworkMonitor> monitor;
    return monitor;
}

} // namespace

std::shared_ptr<NetworkMonitor> NetworkMonitor::shared() {
    base::RunLoop::main(); // made first, so it outlives the monitor's thread
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<NetlinkNetworkMonitor>();
    return slot;
}

void NetworkMonitor::setShared(std::shared_ptr<NetworkMonitor> monitor) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(monitor);
}

void NetworkMonitor::setStatusChangeHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
}

void NetworkMonitor::report(std::int64_t status) {
    // alive_ dies with the monitor, so a task still queued after that returns without touching it.
    std::weak_ptr<int> alive = alive_;
    base::RunLoop::main().async([this, alive, status] {
        if (alive.expired()) return;
        status_.store(status);
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard lock(mutex_);
            // Copied under the lock and called outside it, so the handler may replace itself
            // without deadlock.
            handler = handler_;
        }
        if (handler) (*handler)(status);
    });
}

} // namespace net
