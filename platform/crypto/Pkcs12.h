#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crypto {

// PKCS#12 import. The app's PKCS#12 resources hold a server certificate
// only; a private key, when a file carries one, is never kept.
class Pkcs12 {
public:
    // Import status, as logged by the caller.
    enum Status : std::int32_t {
        ok = 0,
        unreadable = -1,    // no data, or not PKCS#12
        badPassphrase = -2, // the integrity check failed
        noCertificate = -3, // decoded, but no certificate inside
    };

    // The first imported item: its certificate and the chain that came with it.
    struct Item {
        std::vector<std::uint8_t> certificateDer;
        std::vector<std::vector<std::uint8_t>> chainDer; // further certificates, if any
    };

    struct Result {
        Status status = unreadable;
        Item item; // filled when status is ok
    };

    static Result import(const std::vector<std::uint8_t>& data, const std::string& passphrase);
};

} // namespace crypto
