#include "screens/trade/QVTransferQuote.h"

#include "core/models/records/SystemConfigs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Check = QVTransferQuote::Check;

SystemConfigs settings(double fee, double minFee, double maxFee, double minRate, double maxRate) {
    SystemConfigs configs;
    configs.transferFee = fee;
    configs.minFee = minFee;
    configs.maxFee = maxFee;
    configs.minDiscountRate = minRate;
    configs.maxDiscountRate = maxRate;
    return configs;
}

TEST(TransferQuoteTest, FeeIsRoundedHalfUpToTheCentThenClampedToItsBounds) {
    struct Case {
        std::int64_t price;
        SystemConfigs configs;
        std::int64_t fee;
    };
    const SystemConfigs usual = settings(0.5, 5, 100, 80, 100);
    const SystemConfigs unbounded = settings(0.5, 0, 1e9, 0, 100);
    const Case cases[] = {
        {50000, usual, 500},       // 2.50 raised to the lowest fee
        {400000, usual, 2000},     // 20.00 inside the bounds
        {4000000, usual, 10000},   // 200.00 lowered to the highest fee
        {100000, usual, 500},      // exactly the lowest fee
        {2000000, usual, 10000},   // exactly the highest fee
        {100, unbounded, 1},       // half a cent goes up
        {99, unbounded, 0},        // 0.495 cents goes down
        {301, unbounded, 2},       // 1.505 cents goes up
        {0, unbounded, 0},
        // 0.1 + 0.2 in binary is above 0.3: a fee of 0.3 % must still be 0.3 % of the price.
        {100000, settings(0.1 + 0.2, 0, 1e9, 0, 100), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "price " << c.price << " fee% " << c.configs.transferFee);
        EXPECT_EQ(QVTransferQuote::feeCents(c.price, c.configs), c.fee);
    }
}

TEST(TransferQuoteTest, PriceChecksTakeEachBoundInclusivelyInCents) {
    const SystemConfigs bounds = settings(0.5, 5, 100, 80, 100);
    struct Case {
        std::int64_t price, value;
        Check check;
    };
    const Case cases[] = {
        {80000, 100000, Check::ok},             // 800.00 at the lowest share of 1000.00
        {79999, 100000, Check::belowMinimum},   // a cent below it
        {80001, 100000, Check::ok},             // a cent above it
        {100000, 100000, Check::ok},            // the debt's whole value
        {100001, 100000, Check::aboveValue},    // a cent more
        {0, 100000, Check::zeroPrice},
        {1, 0, Check::noDebtValue},             // no value: nothing to divide by
        {0, 0, Check::zeroPrice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " of " << c.value);
        EXPECT_EQ(QVTransferQuote::check(c.price, c.value, &bounds), c.check);
    }
    EXPECT_EQ(QVTransferQuote::check(90000, 100000, nullptr), Check::noSettings) << "bounds of 0 refuse nothing";

    // An upper share below the whole value: its bound is a price too.
    const SystemConfigs narrow = settings(0.5, 5, 100, 80, 95.5);
    EXPECT_EQ(QVTransferQuote::highestPriceCents(100000, narrow), 95500);
    EXPECT_EQ(QVTransferQuote::check(95500, 100000, &narrow), Check::ok);
    EXPECT_EQ(QVTransferQuote::check(95501, 100000, &narrow), Check::aboveMaximum);
    // A bound that falls between two cents: the lowest price rounds up, the highest down.
    const SystemConfigs odd = settings(0, 0, 0, 80.5, 99.5);
    EXPECT_EQ(QVTransferQuote::lowestPriceCents(333, odd), 269);  // 268.065
    EXPECT_EQ(QVTransferQuote::highestPriceCents(333, odd), 331); // 331.335
}

TEST(TransferQuoteTest, DiscountRateNeedsADebtValueAndServerNumbersCannotOverflow) {
    EXPECT_EQ(QVTransferQuote::discountRateHundredths(80000, 100000), 8000);
    EXPECT_EQ(QVTransferQuote::discountRateHundredths(1, 3), 3333);
    EXPECT_EQ(QVTransferQuote::discountRateHundredths(2, 3), 6667);
    EXPECT_EQ(QVTransferQuote::discountRateHundredths(100, 0), std::nullopt);
    EXPECT_EQ(QVTransferQuote::discountRateHundredths(100, -5), std::nullopt);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SystemConfigs wild = settings(nan, nan, 1e300, -5, 1e300);
    EXPECT_EQ(QVTransferQuote::percentUnits(nan), 0);
    EXPECT_EQ(QVTransferQuote::percentUnits(-5), 0);
    EXPECT_EQ(QVTransferQuote::feeCents(std::numeric_limits<std::int64_t>::max(), wild), 0);
    EXPECT_EQ(QVTransferQuote::lowestPriceCents(100000, wild), 0);
    EXPECT_GT(QVTransferQuote::highestPriceCents(std::numeric_limits<std::int64_t>::max(), wild), 0);
}

} // namespace
