/*
 * Watches the network state on Linux and reports it as a number: 2 when an up, running interface
 * with a usable address is not cellular, 1 when only cellular ones are, 0 when none is, and
 * unknown when the interfaces cannot be listed. startMonitoring() opens a route netlink socket and
 * an eventfd, then starts a thread. The thread reports the initial status, reads the status again
 * whenever route messages arrive, and reports only changes. stopMonitoring() writes the eventfd to
 * end the thread and joins it, so a second start is possible afterwards.
 */
#include "platform/net/NetlinkNetworkMonitor.h"

#include <cerrno>
#include <fstream>
#include <string>

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

// An interface counts as cellular only when its sysfs uevent file has the line DEVTYPE=wwan; a
// missing or unreadable file gives false.
bool isCellular(const std::filesystem::path& sysClassNet, const char* name) {
    std::ifstream uevent(sysClassNet / name / "uevent");
    std::string line;
    while (std::getline(uevent, line)) {
        if (line == "DEVTYPE=wwan") return true;
    }
    return false;
}

bool isUsableAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t host = ntohl(in->sin_addr.s_addr);
        // Other address families, such as link-layer entries from getifaddrs, return false below.
        return (host >> 16) != 0xA9FE; // 169.254/16 is link-local
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

} // namespace

NetlinkNetworkMonitor::~NetlinkNetworkMonitor() {
    stopMonitoring();
}

std::int64_t NetlinkNetworkMonitor::currentStatus(const std::filesystem::path& sysClassNet) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return unknown;
    std::int64_t status = 0;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        if (!isUsableAddress(entry->ifa_addr)) continue;
        // The first usable non-cellular interface settles the status at 2. Cellular ones set 1,
        // and the scan goes on.
        if (!isCellular(sysClassNet, entry->ifa_name)) {
            status = 2;
            break;
        }
        status = 1;
    }
    freeifaddrs(list);
    return status;
}

void NetlinkNetworkMonitor::startMonitoring() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    int netlink = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (netlink >= 0) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                            RTMGRP_IPV6_ROUTE;
        // A failed bind leaves netlink at -1; the thread then reports only the initial status and
        // waits on the eventfd.
        if (bind(netlink, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(netlink);
            netlink = -1;
        }
    }
    wake_ = eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) {
        if (netlink >= 0) close(netlink);
        report(unknown);
        return;
    }
    thread_ = std::thread([this, netlink, wake = wake_] { run(netlink, wake); });
}

void NetlinkNetworkMonitor::stopMonitoring() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(wake_, &one, sizeof one);
    thread_.join();
    close(wake_);
    wake_ = -1;
}

void NetlinkNetworkMonitor::run(int netlink, int wake) {
    std::int64_t last = currentStatus();
    report(last);
    // Without a route socket the state at start is all that is known.
    pollfd fds[2] = {{wake, POLLIN, 0}, {netlink, POLLIN, 0}};
    // fds[0] is the eventfd, so polling with a count of 1 still watches for the stop signal when
    // there is no route socket.
    const nfds_t count = netlink >= 0 ? 2 : 1;
    char buffer[8192];
    for (;;) {
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the eventfd, which stopMonitoring() writes, ends the loop before pending
        // route messages are handled.
        if (fds[0].revents) break;
        if (count == 2 && fds[1].revents) {
            // The messages only say that something changed: read the state again.
            while (recv(netlink, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
            }
            const std::int64_t now = currentStatus();
            if (now != last) {
                last = now;
                report(now);
            }
        }
    }
    if (netlink >= 0) close(netlink);
}

} // namespace net
