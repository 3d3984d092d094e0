#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// UTF-8 text measured the way the platform's text is: in code points and
// in UTF-16 units. Invalid bytes count as one code point each.
class Utf8 {
public:
    // The byte length of the code point that starts at `at`.
    static std::size_t sequenceLength(std::string_view text, std::size_t at);
    static std::vector<std::string_view> codePoints(std::string_view text);
    static std::size_t utf16Length(std::string_view text);
    // The byte offset of a UTF-16 offset (clamped to the text's end).
    static std::size_t byteOffsetOfUtf16(std::string_view text, std::size_t utf16Offset);
};

} // namespace ui
