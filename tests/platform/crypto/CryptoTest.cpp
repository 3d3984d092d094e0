/*
 * Checks the crypto helpers against fixed answers: 3DES-CBC with a fixed 24-byte key and 8-byte
 * vector, whose output is compared as Base64; Base64 round trips and the refusal of malformed
 * text; and MD5 hex digests of standard inputs.
 */
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDesCbc.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// 24 bytes is the size a triple-DES key takes; the vector is one 8-byte DES block.
const auto kKey = bytes("0123456789abcdefghijklmn");
const auto kVector = bytes("12345678");

TEST(TripleDesCbcTest, KnownAnswersAndPaddingLengths) {
    struct Case {
        std::string_view plain;
        std::string_view base64;
    };
    const Case cases[] = {
        {"", "AIdu8DLKDFU="},                             // a whole block of padding
        {"1234567", "TE64ZEC3c3M="},                      // one byte of padding
        {"12345678", "MGu/GM9M9LURPqOR0uLk1Q=="},         // a full block adds a block
        {"abc123", "ArNfkyGL0ys="},
        {"密码abc123", "OLJqCI0Aoj+w72KLNPTeuQ=="},       // 12 bytes of UTF-8
    };
    for (const auto& c : cases) {
        const auto cipher = crypto::TripleDesCbc::encrypt(bytes(c.plain), kKey, kVector);
        ASSERT_TRUE(cipher) << c.plain;
        // Padding always adds 1 to 8 bytes, so the size is the next multiple of 8 above the plain
        // size: 0 gives 8, 7 gives 8, 8 gives 16, and the 12 bytes of UTF-8 give 16.
        EXPECT_EQ(cipher->size(), (c.plain.size() + 8) / 8 * 8) << c.plain;
        EXPECT_EQ(crypto::Base64::encode(*cipher), c.base64) << c.plain;
        EXPECT_EQ(crypto::TripleDesCbc::decrypt(*cipher, kKey, kVector), bytes(c.plain)) << c.plain;
    }
}

TEST(TripleDesCbcTest, RefusesWrongSizesAndBadPadding) {
    const auto plain = bytes("secret");
    // Keys of 23 and 25 bytes and a 7-byte vector must each give no result.
    EXPECT_FALSE(crypto::TripleDesCbc::encrypt(plain, bytes("0123456789abcdefghijklm"), kVector));
    EXPECT_FALSE(crypto::TripleDesCbc::encrypt(plain, bytes("0123456789abcdefghijklmno"), kVector));
    EXPECT_FALSE(crypto::TripleDesCbc::encrypt(plain, kKey, bytes("1234567")));
    EXPECT_FALSE(crypto::TripleDesCbc::decrypt(bytes("12345678"), kKey, kVector)); // garbage block
    EXPECT_FALSE(crypto::TripleDesCbc::decrypt(bytes("1234"), kKey, kVector));     // not a block
}

TEST(Base64Test, RoundTripsAndRefusesNonCanonicalText) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string_view("\xff\xfe\x00", 3), "//4A"},
    };
    for (auto [plain, text] : cases) {
        EXPECT_EQ(crypto::Base64::encode(bytes(plain)), text);
        EXPECT_EQ(crypto::Base64::decode(text), bytes(plain)) << text;
    }
    // Each bad text breaks one rule: a length that is not a multiple of 4, unused bits left
    // non-zero, padding before the end or more than two '=', a line break, or a character outside
    // the standard alphabet.
    for (std::string_view bad : {"Zg=", "Zh==", "Zm9=", "Zg==Zg==", "Z===", "Zm9v\n", "Zm-v", "=Zm9"})
        EXPECT_FALSE(crypto::Base64::decode(bad)) << bad;
}

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(crypto::Md5::hex(bytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(crypto::Md5::hex(bytes("hello")), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(crypto::Md5::hex(bytes("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}

} // namespace
