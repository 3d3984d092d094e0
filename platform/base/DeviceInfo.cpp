/*
 * Reports uname fields and whether a non-loopback interface is up. It also supplies a per-install
 * identifier: a random version-4 UUID read from a file, or made and written there when the file
 * holds none. isUuid() decides whether the text read back is kept.
 */
#include "platform/base/DeviceInfo.h"

#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <random>
#include <sys/utsname.h>

namespace base {
namespace {

std::string newUuid() {
    std::random_device random; // the kernel's generator on Linux
    std::array<unsigned char, 16> bytes{};
    // Each draw gives an unsigned int, spread over four bytes low byte first, so four draws fill
    // the sixteen.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = random();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // The high nibble becomes 4, so 0xA7 turns into 0x47; the next line sets the top two bits of
    // byte 8 to 10, so 0xFF turns into 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give 8-4-4-4-12 digit groups, putting them at text
        // positions 8, 13, 18 and 23, the ones isUuid() checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02X}", bytes[i]);
    }
    return text;
}

utsname systemName() {
    utsname name{};
    // On failure every field is zeroed, so machine(), osVersion() and model() return empty
    // strings.
    if (::uname(&name) != 0) return utsname{};
    return name;
}

} // namespace

bool DeviceInfo::isUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Hex digits of either case pass.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string DeviceInfo::loadOrCreateIdentifier(const std::filesystem::path& file) {
    std::string kept;
    // Only the first line is read; a missing file leaves it empty, which isUuid() rejects.
    if (std::ifstream in(file); in) std::getline(in, kept);
    if (isUuid(kept)) return kept;
    std::string made = newUuid();
    AtomicFile::write(file, made); // unsaved, it changes at the next start; nothing better to do
    return made;
}

const std::string& DeviceInfo::vendorIdentifier() {
    // A function-local static, so the file is touched once and concurrent first calls wait for
    // that single initialisation.
    static const std::string identifier = loadOrCreateIdentifier(AppFolders::library() / "vendor-identifier");
    return identifier;
}

std::string DeviceInfo::machine() { return systemName().machine; }
std::string DeviceInfo::osVersion() { return systemName().release; }
std::string DeviceInfo::model() { return systemName().sysname; }

bool DeviceInfo::hasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    // The loop ends at the first interface that has an IPv4 or IPv6 address and is up, running and
    // not loopback.
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        found = entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6) &&
                (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return found;
}

} // namespace base
