#include "core/models/records/Money.h"

#include <cmath>
#include <limits>

std::int64_t Money::cents(double yuan) {
    if (std::isnan(yuan)) return 0;
    double cents = std::round(yuan * 100.0);
    if (cents >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (cents <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(cents);
}
