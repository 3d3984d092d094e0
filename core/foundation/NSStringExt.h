#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The app's string helpers: the password cipher, the money format, masking,
// MD5, JSON parsing and thousands separators.
class NSStringExt {
public:
    // The password cipher: Triple DES (24-byte key) in CBC mode with PKCS#7
    // padding and the configured 8-byte vector, in Base64. Without a key the
    // configured cipher key is used; a given key gives its first 24 bytes.
    // nullopt when the key or vector is unusable or the cipher fails: a
    // password must never go out in any other form.
    static std::optional<std::string> desWithKey(std::string_view text,
                                                 std::optional<std::string_view> key = std::nullopt);
    // What is wrong with the configured cipher key and vector ("/cipher/key",
    // 24 bytes; "/cipher/iv", 8 bytes), or nullopt when both are usable. The
    // text never shows the values. The client refuses to start while this
    // names a problem.
    static std::optional<std::string> checkCipherSettings();

    // "###,##0.00;": 1234567.891 gives "1,234,567.89", half to even.
    // Negative amounts carry a leading "-"; an amount that rounds to zero is "0.00".
    static std::string convertMoneyFormate(double amount);
    // The text with everything between its first `head` and last `tail`
    // characters (UTF-16 units) replaced by one "*", when it is longer than
    // head + tail; else the text itself.
    static std::string hideWithKeepHeadLength(std::string_view text, std::size_t head, std::size_t tail);
    // MD5 of the text's bytes up to its first zero byte, in lower-case hex.
    static std::string md5(std::string_view text);
    // The JSON array or object of the text; nullopt for anything else.
    static std::optional<nlohmann::json> jsonToObject(std::string_view text);
    // "1234567" gives "1,234,567"; meant for texts of digits only.
    static std::string countNumAndChangeformat(std::string_view text);
};
