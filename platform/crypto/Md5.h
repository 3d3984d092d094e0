#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace crypto {

// MD5 (RFC 1321) as 32 lower-case hexadecimal digits. For checksums and ids
// only, never for secrets.
class Md5 {
public:
    static std::string hex(std::span<const std::uint8_t> bytes);
};

} // namespace crypto
