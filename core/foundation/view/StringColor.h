#pragma once

#include "platform/ui/Color.h"

#include <string_view>

// Colours from hexadecimal text such as "#555555". Text that does not hold
// the expected number of digits gives black; a digit pair that is not
// hexadecimal counts as 0.
class StringColor {
public:
    // RRGGBB, opaque.
    static ui::Color qv_colorWithHexString(std::string_view hex);
    // RRGGBB with the given alpha (0.0 to 1.0).
    static ui::Color qv_colorWithHexString(std::string_view hex, double alpha);
    // RRGGBB (opaque) or RRGGBBAA.
    static ui::Color qv_colorWithHexStringAndAlpha(std::string_view hex);
};
