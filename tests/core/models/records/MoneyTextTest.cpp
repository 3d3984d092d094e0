/*
 * Checks Money's conversions between text and whole cents. parse must accept only plain unsigned
 * decimal text with at most two fractional digits and at most 13 integer digits once leading zeros
 * are dropped. format must write any int64 cent count with exactly two decimals, the sign and both
 * extremes included.
 */
#include "core/models/records/Money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

struct ParseCase {
    const char* text;
    std::optional<std::int64_t> cents;
};

TEST(MoneyTextTest, ParseTakesWhatAPersonTypesAndRefusesTheRest) {
    // Leading zeros never count toward the digit limit, so "0000000000000009999999999999.99" still
    // gives 999999999999999 cents, while "010000000000000" fails like its unpadded 14-digit form;
    // a missing integer part or fraction is allowed, a lone point is not.
    const ParseCase cases[] = {
        {"0", 0},
        {"12", 1200},
        {"12.", 1200},
        {"12.5", 1250},
        {"0.01", 1},
        {".5", 50},
        {"99.99", 9999},
        {"007.10", 710},
        {"9999999999999.99", 999999999999999},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.234", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"１２", std::nullopt},  // full-width digits
        {"00000000000001", 100},           // zero-padded to 14 digits
        {"0000000000000009999999999999.99", 999999999999999},
        {"0", 0},
        {"000.5", 50},
        {"10000000000000", std::nullopt},  // 14 digits before the point
        {"010000000000000", std::nullopt}, // the same, zero-padded
        {"99999999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::parse(c.text), c.cents) << '"' << c.text << '"';
    }
}

TEST(MoneyTextTest, FormatShowsTwoDecimals) {
    const struct {
        std::int64_t cents;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1, "0.01"},
        {10, "0.10"},
        {1250, "12.50"},
        {-150, "-1.50"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::format(c.cents), c.text) << c.cents;
    }
}

TEST(MoneyTextTest, ShortfallInCentsHasNoBinaryError) {
    // 100 - 99.99 in doubles is 0.010000000000005116; in cents it is 1.
    EXPECT_EQ(Money::format(*Money::parse("100") - *Money::parse("99.99")), "0.01");
}

}  // namespace
