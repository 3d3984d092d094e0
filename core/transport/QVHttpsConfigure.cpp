/*
 * Builds the transport's pinned server-trust policy from a PKCS#12 file. The file is named for
 * production or test and read from the certificate folder. It is imported with the passphrase from
 * the settings, and the imported item's certificate becomes the only pinned certificate. Any
 * failure along the way is logged and ends in a policy that pins nothing. The downloader's policy
 * uses the system's authorities.
 */
#include "core/transport/QVHttpsConfigure.h"

#include "core/foundation/QVLog.h"
#include "platform/base/AppSettings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives empty data rather than an error.
    if (!in) return {};
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

std::filesystem::path QVHttpsConfigure::resourcePath(const std::string& name) {
    const char* folder = std::getenv("QV_CERTIFICATES");
    // An empty $QV_CERTIFICATES counts as unset; for example "test_server" becomes
    // <folder>/test_server.p12.
    const std::filesystem::path base = folder && *folder ? folder : QV_DEFAULT_CERTIFICATES_DIR;
    return base / (name + ".p12");
}

net::TrustPolicy QVHttpsConfigure::qv_setHttpsConfig(bool production) {
    const auto data = readFile(resourcePath(production ? "trust_server" : "test_server"));
    std::optional<Identity> identity;
    Trust trust;
    std::int32_t status = crypto::Pkcs12::ok;
    // On failure the identity stays empty, so the next step logs too and pins nothing.
    if (!extractIdentity(identity, trust, data, &status)) {
        QVLog::error("https certificate decipher failed with error code %d", status);
    }
    const auto certificate = getCertificateData(identity);
    if (!certificate) {
        QVLog::error("https certificate get data failed with error code %d",
                     static_cast<std::int32_t>(crypto::Pkcs12::noCertificate));
        return net::TrustPolicy::pinned({});
    }
    return net::TrustPolicy::pinned({*certificate});
}

net::TrustPolicy QVHttpsConfigure::defaultSecurityPolicy() {
    return net::TrustPolicy::system();
}

bool QVHttpsConfigure::extractIdentity(std::optional<Identity>& identity, Trust& trust,
                                       const std::vector<std::uint8_t>& data, std::int32_t* status) {
    auto imported = crypto::Pkcs12::import(data, base::AppSettings::shared().text("/certificatePassphrase"));
    // The status is filled before the check, so the caller can log the import's reason even when
    // it fails.
    if (status) *status = imported.status;
    if (imported.status != crypto::Pkcs12::ok) return false;
    // The outputs change only on success; on failure both keep what the caller passed in.
    trust.clear();
    // The item's own certificate comes first, then its chain in the import's order.
    trust.push_back(imported.item.certificateDer);
    trust.insert(trust.end(), imported.item.chainDer.begin(), imported.item.chainDer.end());
    identity = std::move(imported.item);
    return true;
}

std::optional<std::vector<std::uint8_t>> QVHttpsConfigure::getCertificateData(const std::optional<Identity>& identity) {
    // An identity without certificate bytes counts as none.
    if (!identity || identity->certificateDer.empty()) return std::nullopt;
    return identity->certificateDer;
}
