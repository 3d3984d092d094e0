/*
 * Walks UTF-8 text one code point at a time, taking each malformed byte as a one-byte unit, to
 * split the text, count UTF-16 units and map UTF-16 offsets back to byte offsets.
 */
#include "platform/ui/Utf8.h"

namespace ui {

std::size_t Utf8::sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Invalid leads and truncated or broken sequences count as one byte; `at` must lie inside the
    // text.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

std::vector<std::string_view> Utf8::codePoints(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = sequenceLength(text, at);
        out.push_back(text.substr(at, n));
        at += n;
    }
    return out;
}

std::size_t Utf8::utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = sequenceLength(text, at);
        // Four-byte sequences take a UTF-16 surrogate pair; every other sequence takes one unit.
        units += n == 4 ? 2 : 1;
        at += n;
    }
    return units;
}

std::size_t Utf8::byteOffsetOfUtf16(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0, at = 0;
    // An offset inside a surrogate pair maps past the whole sequence, and one past the end maps to
    // the text's size.
    while (at < text.size() && units < utf16Offset) {
        const std::size_t n = sequenceLength(text, at);
        units += n == 4 ? 2 : 1;
        at += n;
    }
    return at;
}

} // namespace ui
