#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Amounts in yuan arrive as doubles; amounts that are compared, subtracted
// or bounded are computed in whole cents. A double read from a decimal text
// of up to two decimals converts back to exactly those cents for every amount
// below about 10^13 yuan.
class Money {
public:
    // `yuan` in cents, rounded half away from zero; NaN gives 0 and amounts
    // beyond the 64-bit range saturate.
    static std::int64_t cents(double yuan);

    // The cents of an amount as a person types it: digits with at most one
    // point and at most two decimals ("12", "12.", "12.5", ".5", "0.01").
    // Leading zeros are read past ("007.10" is 7.10). Empty text, a sign, a
    // space, a second point, a third decimal and more than `kMaxWholeDigits`
    // digits before the point (leading zeros not counted) are refused with
    // nullopt, so no typed text can throw or wrap.
    static std::optional<std::int64_t> parse(std::string_view text);

    // `cents` in yuan with two decimals and no grouping: 1 -> "0.01",
    // -150 -> "-1.50".
    static std::string format(std::int64_t cents);

    static constexpr int kMaxWholeDigits = 13;
};
