#pragma once

#include <cstdint>
#include <optional>

class SystemConfigs;

// The figures of a debt sale at a price, all in whole cents: the fee, the
// discount rate and the check of the price against the debt's value and the
// platform's lowest and highest share of it. The server's percentages are
// read to 1/10000 of a percent (NaN and negative ones count as 0); no
// floating-point step decides a comparison or a rounding.
class QVTransferQuote {
public:
    QVTransferQuote() = delete;

    enum class Check {
        ok,
        zeroPrice,      // a price of 0 or less
        noDebtValue,    // the debt's value is 0 or less: nothing to compare with
        noSettings,     // the platform's transfer settings are not known yet
        aboveValue,     // more than the debt's value
        belowMinimum,   // below the lowest share of the value
        aboveMaximum,   // above the highest share of the value
    };

    // `transferFee` percent of the price, rounded half up to the cent, then
    // raised to `minFee` when below it, else lowered to `maxFee` when above.
    static std::int64_t feeCents(std::int64_t priceCents, const SystemConfigs& configs);
    // price / value in hundredths of a percent, rounded half up; none when
    // the value is 0 or less.
    static std::optional<std::int64_t> discountRateHundredths(std::int64_t priceCents, std::int64_t valueCents);
    // The lowest price that passes: value x `minDiscountRate` / 100 rounded
    // up to the cent; the highest: value x `maxDiscountRate` / 100 rounded
    // down. A price exactly at either passes.
    static std::int64_t lowestPriceCents(std::int64_t valueCents, const SystemConfigs& configs);
    static std::int64_t highestPriceCents(std::int64_t valueCents, const SystemConfigs& configs);

    // The checks in the order the user meets them; `configs` null while the
    // settings are not known.
    static Check check(std::int64_t priceCents, std::int64_t valueCents, const SystemConfigs* configs);

    // A server percentage in 1/10000 of a percent.
    static std::int64_t percentUnits(double percent);
    static constexpr std::int64_t kUnitsPerPercent = 10000;
};
