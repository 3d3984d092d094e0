/*
 * Converts the held int64 or double, saturating toward int64, and compares mixed kinds without
 * losing precision.
 */
#include "platform/base/Number.h"

#include <cmath>
#include <limits>

namespace base {

std::int64_t Number::intValue() const {
    if (!isDouble()) return std::get<std::int64_t>(value_);
    const double value = std::get<double>(value_);
    // Truncates toward zero and saturates; NaN gives 0.
    if (std::isnan(value)) return 0;
    // The literal rounds to the double 2^63, one past the int64 maximum, so this catches every
    // value the cast could not hold; below that, -2.7 truncates to -2.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

double Number::doubleValue() const {
    return isDouble() ? std::get<double>(value_) : static_cast<double>(std::get<std::int64_t>(value_));
}

bool Number::operator==(const Number& other) const {
    if (!isDouble() && !other.isDouble()) return intValue() == other.intValue();
    if (isDouble() && other.isDouble()) return doubleValue() == other.doubleValue();
    const Number& whole = isDouble() ? other : *this;
    const Number& real = isDouble() ? *this : other;
    // The second test catches int-to-double rounding: 2^53+1 converts to the double 2^53 and
    // passes the first test, but truncating that double back gives 2^53, so they differ.
    return real.doubleValue() == static_cast<double>(whole.intValue()) &&
           real.intValue() == whole.intValue();
}

} // namespace base
