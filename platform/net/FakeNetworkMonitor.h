#pragma once

#include "platform/net/NetworkMonitor.h"

#include <optional>

namespace net {

// A monitor that tests drive: setStatus() is reported while monitoring runs
// (and the last status set is reported when monitoring starts), through the
// main queue like a real report. Main queue only.
class FakeNetworkMonitor final : public NetworkMonitor {
public:
    void startMonitoring() override;
    void stopMonitoring() override;
    bool isMonitoring() const { return monitoring_; }

    // Any value, also one outside -1..2, as a platform might deliver it.
    void setStatus(std::int64_t status);

private:
    bool monitoring_ = false;
    std::optional<std::int64_t> current_;
};

} // namespace net
