#pragma once

#include "platform/ui/AttributedString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text tests and formats shared by the screens and the protocol.
class QVTextUtils {
public:
    // True for no text and for the empty text.
    static bool isEmpty(const std::optional<std::string>& text);
    // The text in the system font of 19 points, but its last `unitLength`
    // characters (UTF-16 units; all of it when shorter) in 13 points and
    // grey: an amount followed by its unit ("12.50万").
    static ui::AttributedString attributedString(std::string_view text, std::size_t unitLength);
    // A printf-style format ("%d天%02d时%02d分%02d秒") filled with the days,
    // hours, minutes and seconds of `seconds` (truncating division). A format
    // that does not take four integers answers itself.
    static std::string format(std::string_view format, std::int64_t seconds);
    // One whole number, with blanks allowed around it and a sign before it.
    static bool isPureInt(std::string_view text);
    // One decimal number ("12.5", ".5", "5.", "1e3"), blanks allowed around it.
    static bool isPureFloat(std::string_view text);
    static bool isDigit(std::string_view text);
    // The leading run of ASCII digits ("30" of "30天"), or nullopt.
    static std::optional<std::string> parserHeaderInteger(std::string_view text);
};
