/*
 * Runs DES-EDE3-CBC through one OpenSSL cipher context per call. Encrypt and decrypt differ only
 * in the direction flag given to the shared helper, which checks the sizes and then makes the
 * update and final calls.
 */
#include "platform/crypto/TripleDesCbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace crypto {
namespace {

// Deleter so that the unique_ptr frees the context on every return path.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::vector<std::uint8_t>> run(bool encrypting, std::span<const std::uint8_t> input,
                                             std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv) {
    if (key.size() != TripleDesCbc::kKeySize || iv.size() != TripleDesCbc::kBlockSize) return std::nullopt;
    // The length goes to OpenSSL as an int and the output holds one extra block, so the input plus
    // one block must fit in INT_MAX.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - TripleDesCbc::kBlockSize) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr, key.data(), iv.data(),
                          encrypting ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1)
        return std::nullopt;

    // Padding adds at most one block, so the input size plus 8 bytes is enough; for example, 16
    // bytes encrypt to 24.
    std::vector<std::uint8_t> output(input.size() + TripleDesCbc::kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) return std::nullopt;
    // Cuts the buffer to the bytes actually written; for decryption this drops the padding.
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return output;
}

} // namespace

std::optional<std::vector<std::uint8_t>> TripleDesCbc::encrypt(std::span<const std::uint8_t> plain,
                                                               std::span<const std::uint8_t> key,
                                                               std::span<const std::uint8_t> iv) {
    return run(true, plain, key, iv);
}

std::optional<std::vector<std::uint8_t>> TripleDesCbc::decrypt(std::span<const std::uint8_t> cipher,
                                                               std::span<const std::uint8_t> key,
                                                               std::span<const std::uint8_t> iv) {
    return run(false, cipher, key, iv);
}

} // namespace crypto
