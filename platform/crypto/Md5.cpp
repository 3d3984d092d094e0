/*
 * Hashes the bytes with OpenSSL's EVP MD5 and writes each digest byte as two lower-case hex
 * digits, high nibble first; an OpenSSL failure returns the empty string.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <array>

namespace crypto {

std::string Md5::hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

} // namespace crypto
