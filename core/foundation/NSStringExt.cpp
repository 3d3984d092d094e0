/*
 * Static string helpers that share nothing but the app settings: the cipher reads its key and
 * vector from the settings on each call and does not run until checkCipherSettings finds both
 * usable, while the number helpers parse and group digits locally.
 */
#include "core/foundation/NSStringExt.h"

#include "platform/base/AppSettings.h"
#include "platform/base/DecimalFormat.h"
#include "platform/base/Utf16.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDesCbc.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <span>

namespace {

constexpr std::string_view kCipherKeySetting = "/cipher/key";
constexpr std::string_view kCipherVectorSetting = "/cipher/iv";

// A view over the same bytes, not a copy, so the text must outlive it.
std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The whole-number value of a text as the platform reads it: leading blanks
// skipped, an optional sign, then digits; saturated at the 64-bit bounds.
std::int64_t longLongValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // The check comes before multiplying: for "9223372036854775808" the last digit 8 meets
        // value 922337203685477580, above (max - 8) / 10 = 922337203685477579, so the maximum is
        // returned.
        if (!negative && value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::numeric_limits<std::int64_t>::max();
        if (negative && value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
            return std::numeric_limits<std::int64_t>::min();
        // Negative numbers are built downward, so "-9223372036854775808" reaches the minimum
        // exactly instead of passing through its positive form.
        value = value * 10 + (negative ? -digit : digit);
    }
    return value;
}

int decimalDigits(std::int64_t value) {
    int digits = 0;
    // The magnitude is taken in unsigned arithmetic so the 64-bit minimum can be negated; zero
    // counts as no digits.
    for (auto rest = value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value); rest > 0;
         rest /= 10)
        ++digits;
    return digits;
}

} // namespace

std::optional<std::string> NSStringExt::checkCipherSettings() {
    const auto& settings = base::AppSettings::shared();
    if (!settings.has(kCipherKeySetting) || !settings.has(kCipherVectorSetting))
        return "the cipher key and vector are missing from the settings";
    const auto key = settings.text(kCipherKeySetting);
    const auto vector = settings.text(kCipherVectorSetting);
    if (key.size() != crypto::TripleDesCbc::kKeySize)
        return fmt::format("the cipher key must be {} bytes, the setting has {}", crypto::TripleDesCbc::kKeySize,
                           key.size());
    if (vector.size() != crypto::TripleDesCbc::kBlockSize)
        return fmt::format("the cipher vector must be {} bytes, the setting has {}",
                           crypto::TripleDesCbc::kBlockSize, vector.size());
    return std::nullopt;
}

std::optional<std::string> NSStringExt::desWithKey(std::string_view text, std::optional<std::string_view> key) {
    // Missing or wrong-sized settings stop the cipher even when a key is given, because the vector
    // always comes from the settings.
    if (checkCipherSettings()) return std::nullopt;
    const auto& settings = base::AppSettings::shared();
    const std::string configuredKey = settings.text(kCipherKeySetting);
    const std::string vector = settings.text(kCipherVectorSetting);
    const std::string_view usedKey = key ? *key : std::string_view(configuredKey);
    // A given key shorter than 24 bytes fails; a longer one is cut to its first 24.
    if (usedKey.size() < crypto::TripleDesCbc::kKeySize) return std::nullopt;
    const auto cipher = crypto::TripleDesCbc::encrypt(bytes(text), bytes(usedKey.substr(0, crypto::TripleDesCbc::kKeySize)),
                                                      bytes(vector));
    if (!cipher) return std::nullopt;
    return crypto::Base64::encode(*cipher);
}

std::string NSStringExt::convertMoneyFormate(double amount) {
    thread_local const base::DecimalFormat format("###,##0.00;");
    std::string text = format.format(amount);
    // An amount that rounds to zero from below, such as -0.004, can come out as "-0.00"; it is
    // shown without the sign.
    if (text == "-0.00") text = "0.00";
    return text;
}

std::string NSStringExt::hideWithKeepHeadLength(std::string_view text, std::size_t head, std::size_t tail) {
    const std::size_t length = base::Utf16::length(text);
    // Comparing length with head first keeps length - head from wrapping; with head 2 and tail 2,
    // "abcde" gives "ab*de" but "abcd" stays as it is.
    if (length <= head || length - head <= tail) return std::string(text);
    return base::Utf16::substring(text, 0, head) + "*" + base::Utf16::substring(text, length - tail, tail);
}

std::string NSStringExt::md5(std::string_view text) {
    // Without a zero byte, find gives npos and the whole text is hashed.
    return crypto::Md5::hex(bytes(text.substr(0, text.find('\0'))));
}

std::optional<nlohmann::json> NSStringExt::jsonToObject(std::string_view text) {
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, bad text parses to a discarded value, which is neither object nor
    // array.
    if (!json.is_object() && !json.is_array()) return std::nullopt; // also a parse error
    return json;
}

std::string NSStringExt::countNumAndChangeformat(std::string_view text) {
    int digits = decimalDigits(longLongValue(text));
    std::string rest(text);
    std::string result;
    // The digit count comes from the parsed value, so a sign is never grouped: "-1234" has four
    // digits and gives "-1,234".
    while (digits > 3 && rest.size() >= 3) {
        result = "," + rest.substr(rest.size() - 3) + result;
        rest.resize(rest.size() - 3);
        digits -= 3;
    }
    return rest + result;
}
