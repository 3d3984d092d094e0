#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace crypto {

// Three-key Triple DES (DES-EDE3) in CBC mode with PKCS#7 padding: the
// output of encrypt() is always a whole number of 8-byte blocks, with one to
// eight bytes of padding. Both calls answer nullopt when the key is not 24
// bytes, the vector not 8, or OpenSSL fails (decrypt: bad padding too).
class TripleDesCbc {
public:
    static constexpr std::size_t kKeySize = 24;
    static constexpr std::size_t kBlockSize = 8;

    static std::optional<std::vector<std::uint8_t>> encrypt(std::span<const std::uint8_t> plain,
                                                            std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv);
    static std::optional<std::vector<std::uint8_t>> decrypt(std::span<const std::uint8_t> cipher,
                                                            std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv);
};

} // namespace crypto
