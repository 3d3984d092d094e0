#pragma once

#include <filesystem>
#include <string>

namespace base {

// Facts about the machine the app runs on.
class DeviceInfo {
public:
    // The app's vendor identifier: a random UUID (upper-case text) made on
    // the first run and kept in the app's Library folder, so it stays the
    // same across runs until the app's data is removed. Worked out once per
    // process.
    static const std::string& vendorIdentifier();
    // The identifier kept in `file`, made and saved there when the file is
    // missing or holds no UUID. Not cached.
    static std::string loadOrCreateIdentifier(const std::filesystem::path& file);

    static std::string machine();    // the hardware name (uname), e.g. "x86_64"
    static std::string osVersion();  // the kernel release, e.g. "6.1.0-13-amd64"
    static std::string model();      // the system's name, e.g. "Linux"
    // Whether a network interface other than loopback is up with an address.
    static bool hasNetworkInterface();

    static bool isUuid(const std::string& text);
};

} // namespace base
