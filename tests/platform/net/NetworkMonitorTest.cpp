#include "platform/net/FakeNetworkMonitor.h"
#include "platform/net/NetlinkNetworkMonitor.h"

#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using base::RunLoop;

TEST(FakeNetworkMonitor, ReportsOnlyWhileMonitoringAndOnTheMainQueue) {
    net::FakeNetworkMonitor monitor;
    std::vector<std::int64_t> seen;
    monitor.setStatusChangeHandler([&](std::int64_t status) { seen.push_back(status); });

    monitor.setStatus(1); // not monitoring yet: kept for the start
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(monitor.status(), net::NetworkMonitor::unknown);
    EXPECT_TRUE(seen.empty());

    monitor.startMonitoring();
    EXPECT_TRUE(seen.empty()) << "delivered through the main queue, not at once";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1}));

    monitor.setStatus(2);
    monitor.setStatus(5);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 5}));
    EXPECT_EQ(monitor.status(), 5);

    monitor.stopMonitoring();
    monitor.setStatus(0);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(seen.size(), 3u);
}

TEST(NetlinkNetworkMonitor, ReportsTheStateOfTheInterfacesWhenStarted) {
    net::NetlinkNetworkMonitor monitor;
    std::vector<std::int64_t> seen;
    monitor.setStatusChangeHandler([&](std::int64_t status) { seen.push_back(status); });
    monitor.startMonitoring();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !seen.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(seen.front(), net::NetlinkNetworkMonitor::currentStatus());
    EXPECT_GE(seen.front(), 0);
    EXPECT_LE(seen.front(), 2);
    monitor.stopMonitoring();
}

} // namespace
