#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Device facts for the login and the statistics records.
class QVDeviceUtils {
public:
    static std::string getUUID();        // the vendor identifier, the same across runs
    static std::string systemVersion();  // the OS version text
    static std::string model();          // the system's device model text
    static bool isRoot();                // a modified system
    // Network type: 0 not reachable, 1 reachable directly (Wi-Fi, wired),
    // 2, 3 and 4 a 2G, 3G or 4G cellular link.
    static std::int32_t currentNetwork();
    // Carrier: 1, 2, 3 the three national carriers, 0 the name "(null)",
    // 4 any other name or none (a desktop has no carrier).
    static std::int32_t currentOperator();
    static std::string currentMachineName();
    static std::string appVersion();

    // The carrier code of a carrier name as currentOperator() answers it.
    static std::int32_t operatorCode(const std::optional<std::string>& carrierName);
    // Where the network type comes from (the reachability monitor, a fake in
    // tests); by default, whether a network interface is up.
    static void setNetworkTypeSource(std::function<std::int32_t()> source);
};
