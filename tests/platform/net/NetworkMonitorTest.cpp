/*
 * Tests two network monitors: a fake one driven by setStatus, and the netlink one, which reads the
 * machine's real interfaces. The fake must hold a status set before monitoring starts, deliver
 * changes only through the main queue, and deliver them only between start and stop. The netlink
 * monitor must report its current status once started. The last test writes a folder of uevent
 * files that marks each usable interface as a wwan device or not. It checks that currentStatus
 * gives 1 only when every usable interface is wwan, and 2 otherwise.
 */
#include "platform/net/FakeNetworkMonitor.h"
#include "platform/net/NetlinkNetworkMonitor.h"

#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using base::RunLoop;

TEST(FakeNetworkMonitor, ReportsOnlyWhileMonitoringAndOnTheMainQueue) {
    net::FakeNetworkMonitor monitor;
    std::vector<std::int64_t> seen;
    monitor.setStatusChangeHandler([&](std::int64_t status) { seen.push_back(status); });

    monitor.setStatus(1); // not monitoring yet: kept for the start
    RunLoop::main().runUntilIdle();
    // A status set before start is not yet visible through status(); it is only held for delivery
    // at start.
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
    // After stopMonitoring the status 0 is dropped, so only the three earlier reports remain.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(NetlinkNetworkMonitor, ReportsTheStateOfTheInterfacesWhenStarted) {
    net::NetlinkNetworkMonitor monitor;
    std::vector<std::int64_t> seen;
    monitor.setStatusChangeHandler([&](std::int64_t status) { seen.push_back(status); });
    monitor.startMonitoring();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front(), net::NetlinkNetworkMonitor::currentStatus());
    // The reported status must lie between 0 and 2, matching what currentStatus gives right now.
    EXPECT_GE(seen.front(), 0);
    EXPECT_LE(seen.front(), 2);
    monitor.stopMonitoring();
}

// The interfaces of this machine that make the network reachable.
std::vector<std::string> usableInterfaces() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return names;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // Skips loopback, down, not running and addressless entries. One interface can appear once
        // per address, hence the duplicate check below.
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || !entry->ifa_addr) continue;
        bool usable = false;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            usable = (ntohl(in->sin_addr.s_addr) >> 16) != 0xA9FE;
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            usable = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
        }
        if (usable && std::find(names.begin(), names.end(), entry->ifa_name) == names.end())
            names.push_back(entry->ifa_name);
    }
    freeifaddrs(list);
    return names;
}

TEST(NetlinkNetworkMonitor, MobileBroadbandCountsAsCellularOnlyWhenNothingElseIsUp) {
    const auto interfaces = usableInterfaces();
    if (interfaces.empty()) GTEST_SKIP() << "no network interface is up";
    // A folder where the kernel describes the interfaces: each one a mobile
    // broadband device ("wwan"), or none of them but the first.
    const auto folder = base::AppFolders::tmp() / "sys-class-net";
    // Rewrites the whole folder on each call, so no description left by the previous call
    // survives.
    const auto describe = [&](bool firstIsWwan, bool othersAreWwan) {
        std::filesystem::remove_all(folder);
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            std::filesystem::create_directories(folder / interfaces[i]);
            std::ofstream(folder / interfaces[i] / "uevent")
                << "INTERFACE=" << interfaces[i] << "\n"
                << ((i == 0 ? firstIsWwan : othersAreWwan) ? "DEVTYPE=wwan\n" : "DEVTYPE=wlan\n");
        }
    };
    describe(true, true);
    EXPECT_EQ(net::NetlinkNetworkMonitor::currentStatus(folder), 1);
    describe(false, false);
    EXPECT_EQ(net::NetlinkNetworkMonitor::currentStatus(folder), 2);
    describe(true, false); // another network beside the cellular one
    // With one interface, only the cellular one exists, giving 1; with two or more, the others are
    // wlan, giving 2.
    EXPECT_EQ(net::NetlinkNetworkMonitor::currentStatus(folder), interfaces.size() > 1 ? 2 : 1);
    std::filesystem::remove_all(folder);
    // With the folder removed, no interface has a description, and an undescribed one is not
    // counted as cellular.
    EXPECT_EQ(net::NetlinkNetworkMonitor::currentStatus(folder), 2) << "an undescribed interface is not cellular";
}

} // namespace
