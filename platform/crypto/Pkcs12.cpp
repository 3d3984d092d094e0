/*
 * Decodes a DER PKCS#12 blob with OpenSSL and checks its MAC with the passphrase. It returns the
 * first certificate as DER, with any further ones as the chain, and frees the private key at once.
 * Each failure clears OpenSSL's error queue and reports a Status.
 */
#include "platform/crypto/Pkcs12.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <limits>
#include <memory>

namespace crypto {

namespace {

// Two passes: the first measures the length, the second writes and advances the cursor. A failure
// or a length mismatch yields an empty vector, which import treats as no certificate.
std::vector<std::uint8_t> toDer(X509* certificate) {
    const int length = i2d_X509(certificate, nullptr);
    if (length <= 0) return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
    unsigned char* cursor = der.data();
    if (i2d_X509(certificate, &cursor) != length) return {};
    return der;
}

} // namespace

Pkcs12::Result Pkcs12::import(const std::vector<std::uint8_t>& data, const std::string& passphrase) {
    Result result;
    // The size must fit the long that d2i_PKCS12 takes; empty or oversized data stays unreadable.
    if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<long>::max())) {
        return result;
    }
    const unsigned char* cursor = data.data();
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        d2i_PKCS12(nullptr, &cursor, static_cast<long>(data.size())), PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        return result;
    }
    // A file without a MAC skips this check and relies on PKCS12_parse alone.
    if (PKCS12_mac_present(p12.get()) &&
        PKCS12_verify_mac(p12.get(), passphrase.c_str(), static_cast<int>(passphrase.size())) != 1) {
        ERR_clear_error();
        result.status = badPassphrase;
        return result;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* others = nullptr;
    const int parsed = PKCS12_parse(p12.get(), passphrase.c_str(), &key, &certificate, &others);
    EVP_PKEY_free(key); // never kept
    std::unique_ptr<X509, decltype(&X509_free)> certificateOwner(certificate, X509_free);
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)>
        othersOwner(others, [](STACK_OF(X509)* stack) { sk_X509_pop_free(stack, X509_free); });
    // A parse failure is also reported as badPassphrase; the owners above free whatever was
    // returned.
    if (parsed != 1) {
        ERR_clear_error();
        result.status = badPassphrase;
        return result;
    }
    // Without a key, the certificates all come back as "others".
    std::vector<X509*> certificates;
    if (certificate) certificates.push_back(certificate);
    for (int i = 0; others && i < sk_X509_num(others); ++i) certificates.push_back(sk_X509_value(others, i));
    if (certificates.empty()) {
        result.status = noCertificate;
        return result;
    }
    result.item.certificateDer = toDer(certificates.front());
    if (result.item.certificateDer.empty()) {
        result.status = noCertificate;
        return result;
    }
    // A chain certificate that fails to encode is dropped instead of failing the import.
    for (std::size_t i = 1; i < certificates.size(); ++i) {
        if (auto der = toDer(certificates[i]); !der.empty()) result.item.chainDer.push_back(std::move(der));
    }
    result.status = ok;
    return result;
}

} // namespace crypto
