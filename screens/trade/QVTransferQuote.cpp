/*
 * Computes a debt sale's fee, rate and price bounds in integer cents. percentUnits turns each
 * server percentage into 1/10000-percent units, products are formed in 128 bits and divided by
 * kWhole, and saturate clamps each result back into int64. check calls the same bound functions
 * the screen's toasts display.
 */
#include "screens/trade/QVTransferQuote.h"

#include "core/models/records/Money.h"
#include "core/models/records/SystemConfigs.h"

#include <cmath>
#include <limits>

namespace {

// Products such as value cents times up to 1e13 units exceed int64, so they are formed in this
// type.
__extension__ typedef __int128 Wide;

// Units of a percentage of an amount: amount x units / (100 x 10000).
constexpr Wide kWhole = Wide{100} * QVTransferQuote::kUnitsPerPercent;

// Clamps to the int64 range instead of wrapping.
std::int64_t saturate(Wide value) {
    if (value > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (value < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Division of non-negative numbers, rounded up.
Wide divideUp(Wide numerator, Wide denominator) { return (numerator + denominator - 1) / denominator; }

} // namespace

std::int64_t QVTransferQuote::percentUnits(double percent) {
    if (!(percent > 0)) return 0; // NaN and negatives
    // Far beyond any real share; keeps the products below in range.
    constexpr double kMaxPercent = 1e9;
    if (percent > kMaxPercent) percent = kMaxPercent;
    // 12.5 percent becomes 125000 units; rounding to the nearest unit absorbs binary error such as
    // that in 0.1.
    return std::llround(percent * kUnitsPerPercent);
}

std::int64_t QVTransferQuote::feeCents(std::int64_t priceCents, const SystemConfigs& configs) {
    const Wide price = priceCents > 0 ? priceCents : 0;
    // Adding kWhole/2 rounds half up. A 10000-cent price at 0.5 percent gives (50,000,000 +
    // 500,000) / 1,000,000 = 50 cents.
    const std::int64_t fee = saturate((price * percentUnits(configs.transferFee) + kWhole / 2) / kWhole);
    const std::int64_t minFee = Money::cents(configs.minFee);
    const std::int64_t maxFee = Money::cents(configs.maxFee);
    // When minFee exceeds maxFee, minFee wins.
    if (fee < minFee) return minFee;
    if (fee > maxFee) return maxFee;
    return fee;
}

std::optional<std::int64_t> QVTransferQuote::discountRateHundredths(std::int64_t priceCents,
                                                                    std::int64_t valueCents) {
    if (valueCents <= 0) return std::nullopt;
    const Wide scaled = Wide{priceCents} * 100 * 100;
    // Half up, also for a negative price.
    const Wide rate = scaled >= 0 ? (scaled + valueCents / 2) / valueCents : -((-scaled + valueCents / 2) / valueCents);
    return saturate(rate);
}

std::int64_t QVTransferQuote::lowestPriceCents(std::int64_t valueCents, const SystemConfigs& configs) {
    if (valueCents <= 0) return 0;
    // A 100001-cent value at 80 percent needs 80000.8 cents, rounded up to 80001.
    return saturate(divideUp(Wide{valueCents} * percentUnits(configs.minDiscountRate), kWhole));
}

std::int64_t QVTransferQuote::highestPriceCents(std::int64_t valueCents, const SystemConfigs& configs) {
    if (valueCents <= 0) return 0;
    // Integer division rounds down here, because both operands are non-negative.
    return saturate(Wide{valueCents} * percentUnits(configs.maxDiscountRate) / kWhole);
}

QVTransferQuote::Check QVTransferQuote::check(std::int64_t priceCents, std::int64_t valueCents,
                                              const SystemConfigs* configs) {
    if (priceCents <= 0) return Check::zeroPrice;
    if (valueCents <= 0) return Check::noDebtValue;
    if (!configs) return Check::noSettings;
    if (priceCents > valueCents) return Check::aboveValue;
    if (priceCents < lowestPriceCents(valueCents, *configs)) return Check::belowMinimum;
    if (priceCents > highestPriceCents(valueCents, *configs)) return Check::aboveMaximum;
    return Check::ok;
}
