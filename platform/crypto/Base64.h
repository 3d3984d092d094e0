#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    // nullopt for a text that is not canonical Base64.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace crypto
