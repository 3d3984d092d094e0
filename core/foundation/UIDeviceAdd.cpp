/*
 * Maps the device's hardware identifier to a marketing name through a fixed table, falling back to
 * the identifier itself. The identifier and its name are each cached in function-local statics on
 * the first call, so machineModelName always looks up the same identifier that machineModel
 * returns.
 */
#include "core/foundation/UIDeviceAdd.h"

#include "platform/base/DeviceInfo.h"

#include <map>

namespace {

const std::map<std::string_view, std::string_view, std::less<>>& modelNames() {
    // std::less<> lets find take a string_view without building a key; every view points at a
    // string literal, so it lives as long as the map.
    static const std::map<std::string_view, std::string_view, std::less<>> names = {
        {"iPhone8,1", "iPhone 6s"},
        {"iPhone8,2", "iPhone 6s Plus"},
        {"iPhone8,4", "iPhone SE"},
        {"iPhone9,1", "iPhone 7"},
        {"iPhone9,2", "iPhone 7 Plus"},
        {"iPhone9,3", "iPhone 7"},
        {"iPhone9,4", "iPhone 7 Plus"},
        {"iPad6,7", "iPad Pro (12.9 inch)"},
        {"iPad6,8", "iPad Pro (12.9 inch)"},
        {"AppleTV5,3", "Apple TV 4"},
        {"i386", "Simulator x86"},
        {"x86_64", "Simulator x64"},
    };
    return names;
}

} // namespace

const std::string& UIDeviceAdd::machineModel() {
    static const std::string identifier = base::DeviceInfo::machine();
    return identifier;
}

const std::string& UIDeviceAdd::machineModelName() {
    static const std::string name = modelName(machineModel());
    return name;
}

std::string UIDeviceAdd::modelName(std::string_view identifier) {
    const auto& names = modelNames();
    const auto it = names.find(identifier);
    // "iPhone9,3" gives "iPhone 7"; an identifier missing from the table, such as "iPhone99,1",
    // comes back unchanged.
    return std::string(it != names.end() ? it->second : identifier);
}
