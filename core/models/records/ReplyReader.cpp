/*
 * Converts the JSON values of one reply item into record field types without throwing. Lookups on
 * the held item return a shared static null when the item is no object or the key is missing. The
 * to* functions switch on the JSON type, and text values go through the leading* scanners, which
 * read only a number prefix and saturate out-of-range results. Doubles from numbers and texts pass
 * through finiteOrClamped, so toReal and leadingReal yield no NaN or infinity.
 */
#include "core/models/records/ReplyReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

using Json = nlohmann::json;

// Compared as a byte sequence, so withoutYuan removes the sign without decoding the surrounding
// text.
constexpr std::string_view kYuan = "元";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the first index at or after `at` that is not a blank, or the text size when all the rest
// is blank.
std::size_t skipBlanks(std::string_view text, std::size_t at = 0) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// Saturates rather than wraps: 3000000000 gives 2147483647.
std::int32_t clampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// NaN becomes 0.0, and each infinity becomes the largest finite double of its sign.
double finiteOrClamped(double value) {
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

} // namespace

// A non-object item has no keys, the same rule that value applies.
bool ReplyReader::has(std::string_view key) const {
    return item_.is_object() && item_.find(key) != item_.end();
}

const Json& ReplyReader::value(std::string_view key) const {
    // A function-local static outlives every call, so the reference returned for a missing key
    // never dangles.
    static const Json null;
    if (!item_.is_object()) return null;
    auto found = item_.find(key);
    return found == item_.end() ? null : *found;
}

std::vector<const Json*> ReplyReader::items(std::string_view key) const {
    std::vector<const Json*> objects;
    const Json& array = value(key);
    if (!array.is_array()) return objects;
    objects.reserve(array.size());
    for (const Json& entry : array)
        if (entry.is_object()) objects.push_back(&entry);
    return objects;
}

// Only strings and numbers have a text; null, booleans, arrays and objects give nil.
std::optional<std::string> ReplyReader::toText(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string&>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    // A float becomes the shortest text that reads back to the same double, so 0.1 gives "0.1". A
    // non-finite value gives nil.
    case Json::value_t::number_float: {
        double number = value.get<double>();
        if (!std::isfinite(number)) return std::nullopt;
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
        if (error != std::errc()) return std::nullopt;
        return std::string(buffer, end);
    }
    default:
        return std::nullopt;
    }
}

std::int64_t ReplyReader::toInt64(const Json& value) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        std::uint64_t number = value.get<std::uint64_t>();
        // Values above INT64_MAX saturate: 18446744073709551615 gives 9223372036854775807.
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return number > max ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(number);
    }
    case Json::value_t::number_float:
        // A float is cut toward zero, so -2.7 gives -2.
        return wholePart(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
        // A text reads only its leading integer: " 42abc" gives 42, and "3.9" gives 3 because the
        // scan stops at the point.
        return leadingInt64(value.get_ref<const std::string&>());
    // Null, arrays and objects give 0.
    default:
        return 0;
    }
}

std::int32_t ReplyReader::toInt32(const Json& value) { return clampToInt32(toInt64(value)); }

double ReplyReader::toReal(const Json& value) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        return static_cast<double>(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return finiteOrClamped(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::string:
        return leadingReal(value.get_ref<const std::string&>());
    default:
        return 0.0;
    }
}

double ReplyReader::toMoney(const Json& value) {
    if (!value.is_string()) return toReal(value);
    const auto& text = value.get_ref<const std::string&>();
    // The empty check makes "" read 0.0. "12.50元" loses its sign and reads 12.5.
    return text.empty() ? 0.0 : leadingReal(withoutYuan(text));
}

std::optional<std::string> ReplyReader::toYuanFreeText(const Json& value) {
    auto text = toText(value);
    if (text) *text = withoutYuan(*text);
    return text;
}

std::optional<std::string> ReplyReader::toDatePart(const Json& value) {
    auto text = toText(value);
    if (text) {
        // Only a space or a tab cuts the text. A newline does not, and a text with neither stays
        // whole.
        auto blank = text->find_first_of(" \t");
        if (blank != std::string::npos) text->resize(blank);
    }
    return text;
}

bool ReplyReader::toFlag(const Json& value) {
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: {
        double number = value.get<double>();
        // NaN compares unequal to 0.0, so it is excluded explicitly to read as false.
        return number != 0.0 && !std::isnan(number);
    }
    case Json::value_t::string:
        return textFlag(value.get_ref<const std::string&>());
    default:
        return false;
    }
}

// A plain cast of an out-of-range double would be undefined.
std::int64_t ReplyReader::wholePart(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is the first double above INT64_MAX, so values at or above it saturate. -2^63 itself
    // equals INT64_MIN, so either branch gives the same result.
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int64_t ReplyReader::leadingInt64(std::string_view text) {
    std::size_t at = skipBlanks(text);
    bool negative = false;
    // The sign is consumed here. A sign followed by no digits gives 0.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Counts in unsigned up to 2^63, the magnitude of the smallest int64.
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // A magnitude above (limit - digit) / 10 would pass 2^63 on this step, so it pins at
        // limit. Once pinned it stays there, because every later check fails the same way.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // A negative magnitude of exactly 2^63 is INT64_MIN: "-9223372036854775808" fits. The positive
    // side saturates to INT64_MAX instead.
    if (negative) return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return magnitude >= limit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

std::int32_t ReplyReader::leadingInt32(std::string_view text) { return clampToInt32(leadingInt64(text)); }

double ReplyReader::leadingReal(std::string_view text) {
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    // The scan starts after the sign, so from_chars, which accepts no leading '+', sees unsigned
    // digits only. The sign is applied at the end.
    const std::size_t start = at;
    std::size_t integerDigits = 0, leadingZeros = 0, fractionZeros = 0;
    bool significant = false;
    // The zeros before the first significant digit are counted only to estimate the magnitude when
    // the result is out of range.
    for (; at < text.size() && isDigit(text[at]); ++at, ++integerDigits) {
        if (text[at] == '0' && !significant) ++leadingZeros;
        else significant = true;
    }
    std::size_t fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        std::size_t next = at + 1;
        for (; next < text.size() && isDigit(text[next]); ++next, ++fractionDigits) {
            if (text[next] == '0' && !significant) ++fractionZeros;
            else significant = true;
        }
        // A point with no digits on either side, as in "." or "-.", is left unconsumed. "5."
        // consumes its point, and ".5" reads 0.5.
        if (integerDigits + fractionDigits > 0) at = next;
    }
    // The text has no leading number, as with "abc" or "-", so it reads 0.0.
    if (integerDigits + fractionDigits == 0) return 0.0;

    // The exponent counts only with at least one digit ("1e" reads as 1).
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t next = at + 1;
        bool negativeExponent = false;
        if (next < text.size() && (text[next] == '+' || text[next] == '-')) negativeExponent = text[next++] == '-';
        if (next < text.size() && isDigit(text[next])) {
            for (; next < text.size() && isDigit(text[next]); ++next)
                if (exponent < 1'000'000) exponent = exponent * 10 + (text[next] - '0');
            if (negativeExponent) exponent = -exponent;
            at = next;
        }
    }

    double number = 0.0;
    // Only the scanned span is parsed, so trailing junk never reaches from_chars. The general
    // format accepts both the fixed and the exponent forms.
    const auto error = std::from_chars(text.data() + start, text.data() + at, number, std::chars_format::general).ec;
    if (error == std::errc::result_out_of_range) {
        // Decimal magnitude of the number: above 0 it overflowed, else it
        // underflowed (the two limits lie far from 0 on either side).
        std::int64_t magnitude = integerDigits > leadingZeros
                                     ? static_cast<std::int64_t>(integerDigits - leadingZeros) + exponent
                                     : exponent - static_cast<std::int64_t>(fractionZeros);
        // For "1e400": one significant integer digit plus an exponent of 400 gives 401, so the
        // result is the largest double. For "0.0001e-400": no significant integer digit, three
        // fraction zeros and an exponent of -400 give -403, so the result is 0.0.
        number = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (error != std::errc()) {
        number = 0.0;
    }
    number = finiteOrClamped(number);
    // Negation comes last, so it applies to saturated results as well. A negative underflow gives
    // -0.0.
    return negative ? -number : number;
}

bool ReplyReader::textFlag(std::string_view text) {
    std::size_t at = skipBlanks(text);
    // An empty or all-blank text is false.
    if (at == text.size()) return false;
    switch (text[at]) {
    // Only the first character is checked: "yes", "True" and "t" are true, while "no" and "false"
    // are false.
    case 'Y': case 'y': case 'T': case 't':
        return true;
    case '+': case '-':
        ++at;
        break;
    default:
        break;
    }
    while (at < text.size() && text[at] == '0') ++at;
    return at < text.size() && text[at] >= '1' && text[at] <= '9';
}

std::string ReplyReader::withoutYuan(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Each position is tested for the whole sign. On a match the scan skips all its bytes;
        // otherwise it copies one byte and moves on.
        if (text.substr(at, kYuan.size()) == kYuan) {
            at += kYuan.size();
        } else {
            result.push_back(text[at++]);
        }
    }
    return result;
}
