/*
 * Records the last status set. Starting to monitor reports it once, and each later setStatus is
 * reported only while monitoring runs.
 */
#include "platform/net/FakeNetworkMonitor.h"

namespace net {

void FakeNetworkMonitor::startMonitoring() {
    if (monitoring_) return;
    monitoring_ = true;
    if (current_) report(*current_);
}

void FakeNetworkMonitor::stopMonitoring() {
    monitoring_ = false;
}

void FakeNetworkMonitor::setStatus(std::int64_t status) {
    current_ = status;
    if (monitoring_) report(status);
}

} // namespace net
