#pragma once

#include <string_view>

// The input checks of the forms. Each answers whether the whole text matches
// its rule; digits are ASCII digits only (full-width digits never pass).
class QVCheckInfoUtils {
public:
    // 11 digits: 1, then 3, 5, 7 or 8, then nine more.
    static bool phoneNumCheckout(std::string_view text);
    // 6 to 16 characters, not all digits, not all letters, not all symbols.
    static bool passwordCheckout(std::string_view text);
    // 15 digits, 18 digits, or 17 digits and X or x.
    static bool identityCardCheckout(std::string_view text);
    // True when the text holds white space (the ideographic space too).
    static bool spacingCheckout(std::string_view text);
    // Digits with an optional decimal part.
    static bool numberCheckout(std::string_view text);
    // Digits with at most two decimals: an amount of recharge or withdrawal.
    static bool amountOfChargeAndCashCheckou(std::string_view text);
};
