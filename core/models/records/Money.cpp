/*
 * Converts amounts between three forms: yuan as doubles, typed amount texts, and whole cents, the
 * integer form used for comparing, subtracting and bounding. `cents` rounds and saturates. `parse`
 * checks a typed text digit by digit. `format` prints cents back with exactly two decimals.
 */
#include "core/models/records/Money.h"

#include <cmath>
#include <cstdlib>
#include <limits>

std::int64_t Money::cents(double yuan) {
    if (std::isnan(yuan)) return 0;
    double cents = std::round(yuan * 100.0);
    // 2^63 is exactly representable as a double, while INT64_MAX is not. Comparing against it
    // keeps the cast below in range, since casting an out-of-range double is undefined.
    if (cents >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (cents <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(cents);
}

std::optional<std::int64_t> Money::parse(std::string_view text) {
    const auto point = text.find('.');
    auto whole = text.substr(0, point);
    const auto fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // A text with no digits at all, such as "" or ".", is refused here, and so is "1.234" with its
    // three decimals.
    if (fraction.size() > 2 || whole.size() + fraction.size() == 0) return std::nullopt;
    // Leading zeros add nothing: only the digits from the first other one count.
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    // At most 13 whole digits keep the final value, whole * 100 + 99, below 10^15, far under the
    // int64 limit, so neither loop can wrap.
    if (whole.size() > kMaxWholeDigits) return std::nullopt;
    std::int64_t cents = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    // Exactly two decimal digits are appended, with a missing one read as '0': "12.5" gives 1250,
    // ".5" gives 50 and "12." gives 1200.
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return cents;
}

std::string Money::format(std::int64_t cents) {
    // Through the unsigned magnitude so that the smallest value has one too.
    const bool negative = cents < 0;
    // Negation in unsigned arithmetic is defined even for INT64_MIN, whose signed negation would
    // overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::uint64_t fraction = magnitude % 100;
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}
