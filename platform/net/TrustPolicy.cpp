/*
 * Builds trust policies, turning each pinned DER certificate into PEM text through OpenSSL and
 * appending the results.
 */
#include "platform/net/TrustPolicy.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace net {

namespace {

std::string derToPem(const std::vector<std::uint8_t>& der) {
    const unsigned char* cursor = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        d2i_X509(nullptr, &cursor, static_cast<long>(der.size())), X509_free);
    // DER with bytes left after the certificate counts as unreadable, and an unreadable one yields
    // an empty string, so pinned leaves it out.
    if (!cert || cursor != der.data() + der.size()) return {};
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || PEM_write_bio_X509(bio.get(), cert.get()) != 1) return {};
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    // The memory BIO's data is not taken as NUL-terminated: the string is built from the length
    // BIO_get_mem_data returns.
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

} // namespace

TrustPolicy TrustPolicy::system() {
    return TrustPolicy();
}

TrustPolicy TrustPolicy::pinned(const std::vector<std::vector<std::uint8_t>>& derCertificates) {
    TrustPolicy policy;
    policy.mode_ = Mode::pinned;
    for (const auto& der : derCertificates) policy.anchorsPem_ += derToPem(der);
    return policy;
}

} // namespace net
