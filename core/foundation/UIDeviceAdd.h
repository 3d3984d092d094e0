#pragma once

#include <string>
#include <string_view>

// The device's hardware identifier and its marketing name.
class UIDeviceAdd {
public:
    // The hardware identifier ("x86_64"), read once per process.
    static const std::string& machineModel();
    // The table's name for it, or the identifier itself; worked out once.
    static const std::string& machineModelName();
    // The table's name for any identifier, or the identifier itself.
    static std::string modelName(std::string_view identifier);
};
