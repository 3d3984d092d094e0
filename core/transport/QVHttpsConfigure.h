#pragma once

#include "platform/crypto/Pkcs12.h"
#include "platform/net/TrustPolicy.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The HTTPS server-trust policies of the app. The pinned certificate comes
// from a PKCS#12 resource ("trust_server" for production, "test_server"
// otherwise) that holds the server's certificate only, opened with the
// passphrase of the settings ("/certificatePassphrase"). The resources are
// read from $QV_CERTIFICATES, else from the folder the build made them in.
class QVHttpsConfigure {
public:
    using Identity = crypto::Pkcs12::Item;
    // The certificates that came with the identity, its own first.
    using Trust = std::vector<std::vector<std::uint8_t>>;

    // The transport's policy: the resource's certificate is the only trust
    // anchor and the host name is verified. When no certificate can be read
    // ("https certificate decipher failed with error code %d", then "https
    // certificate get data failed with error code %d", both at level E) the
    // policy trusts nothing and every HTTPS connection is refused.
    static net::TrustPolicy qv_setHttpsConfig(bool production);
    // The file downloader's policy: the system's authorities, host name verified.
    static net::TrustPolicy defaultSecurityPolicy();

    // Imports the PKCS#12 data with the passphrase; true on success, with both
    // outputs filled from the first imported item. `status` gets the import's
    // status (crypto::Pkcs12::Status) when given.
    static bool extractIdentity(std::optional<Identity>& identity, Trust& trust,
                                const std::vector<std::uint8_t>& data, std::int32_t* status = nullptr);
    // The DER data of the identity's certificate, or none.
    static std::optional<std::vector<std::uint8_t>> getCertificateData(const std::optional<Identity>& identity);

    // Where the resource of that name ("trust_server") is read from.
    static std::filesystem::path resourcePath(const std::string& name);
};
