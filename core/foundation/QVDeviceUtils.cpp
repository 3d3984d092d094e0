/*
 * Answers device facts, mostly by forwarding to the platform's device info. The network type comes
 * from a replaceable source function that is kept behind a mutex. If no source is set, the type is
 * 1 or 0, depending on whether a network interface is up. Carrier codes come from comparing a
 * carrier name with the localized names of the three carriers.
 */
#include "core/foundation/QVDeviceUtils.h"

#include "core/foundation/UIDeviceAdd.h"
#include "platform/base/DeviceInfo.h"
#include "platform/base/StringTable.h"

#include <filesystem>
#include <mutex>

namespace {

std::mutex networkMutex;
std::function<std::int32_t()> networkSource;

} // namespace

std::string QVDeviceUtils::getUUID() { return base::DeviceInfo::vendorIdentifier(); }
std::string QVDeviceUtils::systemVersion() { return base::DeviceInfo::osVersion(); }
std::string QVDeviceUtils::model() { return base::DeviceInfo::model(); }

bool QVDeviceUtils::isRoot() {
    std::error_code ec;
    return std::filesystem::exists("/User/Applications/", ec);
}

std::int32_t QVDeviceUtils::currentNetwork() {
    std::function<std::int32_t()> source;
    {
        std::lock_guard lock(networkMutex);
        source = networkSource;
    }
    // The copy is made under the lock but called after the lock is released. A source may
    // therefore call setNetworkTypeSource itself without deadlocking, and a replacement made at
    // the same time cannot destroy the function while it runs.
    if (source) return source();
    return base::DeviceInfo::hasNetworkInterface() ? 1 : 0;
}

std::int32_t QVDeviceUtils::currentOperator() {
    return operatorCode(std::nullopt); // no cellular provider on this platform
}

std::int32_t QVDeviceUtils::operatorCode(const std::optional<std::string>& carrierName) {
    if (!carrierName) return 4;
    if (*carrierName == base::localized("str_op_cmcc")) return 1;
    if (*carrierName == base::localized("str_op_cucc")) return 2;
    if (*carrierName == base::localized("str_op_ctcc")) return 3;
    return *carrierName == "(null)" ? 0 : 4;
}

std::string QVDeviceUtils::currentMachineName() { return UIDeviceAdd::machineModelName(); }
// The build gives the version: the project version of CMake.
std::string QVDeviceUtils::appVersion() { return QV_APP_VERSION; }

void QVDeviceUtils::setNetworkTypeSource(std::function<std::int32_t()> source) {
    std::lock_guard lock(networkMutex);
    networkSource = std::move(source);
}
