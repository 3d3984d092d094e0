/*
 * Counts and cuts UTF-8 text in UTF-16 code units by converting it to an ICU UnicodeString, and
 * walks the raw bytes with ICU's U8_NEXT for byte offsets and validation.
 */
#include "platform/base/Utf16.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace base {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    // fromUTF8 turns each ill-formed sequence into U+FFFD, which is one unit; the size is narrowed
    // to ICU's 32-bit length.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace

std::size_t Utf16::length(std::string_view utf8) {
    return static_cast<std::size_t>(fromUtf8(utf8).length());
}

std::string Utf16::substring(std::string_view utf8, std::size_t from, std::size_t count) {
    const auto text = fromUtf8(utf8);
    const auto size = static_cast<std::size_t>(text.length());
    std::size_t start = std::min(from, size);
    // Both ends are clamped to the text: with size 5, from 3 and count 10, start is 3 and end is
    // 5; with from 9, both are 5.
    std::size_t end = start + std::min(count, size - start);
    // Steps back over a lead surrogate and forward over a trail one. For "a😀" (units a, D83D,
    // DE00), substring(from 2, count 1) widens to 1..3 and returns the whole emoji.
    if (start > 0 && start < size && U16_IS_TRAIL(text[start]) && U16_IS_LEAD(text[start - 1])) --start;
    if (end > 0 && end < size && U16_IS_LEAD(text[end - 1]) && U16_IS_TRAIL(text[end])) ++end;
    std::string out;
    text.tempSubStringBetween(static_cast<int32_t>(start), static_cast<int32_t>(end)).toUTF8String(out);
    return out;
}

std::size_t Utf16::byteOffset(std::string_view utf8, std::size_t units) {
    const auto size = static_cast<int32_t>(utf8.size());
    int32_t offset = 0;
    std::size_t counted = 0;
    while (counted < units && offset < size) {
        UChar32 c;
        U8_NEXT(utf8.data(), offset, size, c);
        // The loop may pass units by one: byteOffset("😀", 1) reads the whole four-byte character
        // and returns 4.
        counted += (c > 0xFFFF) ? 2 : 1; // an ill-formed sequence reads as one U+FFFD
    }
    return static_cast<std::size_t>(offset);
}

bool Utf16::isValidUtf8(std::string_view text) {
    // U8_NEXT indexes with 32-bit offsets, so longer text cannot be checked and is refused.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        // U8_NEXT gives a negative code point for an ill-formed or truncated sequence.
        if (c < 0) return false;
    }
    return true;
}

} // namespace base
