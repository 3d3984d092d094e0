#include "platform/ui/CharacterBoundaries.h"

#include "platform/ui/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace ui {

std::vector<std::size_t> CharacterBoundaries::of(std::string_view utf8) {
    // Built code point by code point so that the units agree with the
    // kit's count (an invalid byte is one replacement character).
    icu::UnicodeString text;
    for (std::string_view cp : Utf8::codePoints(utf8)) {
        std::int32_t at = 0;
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(cp.data()), at, static_cast<std::int32_t>(cp.size()), c);
        text.append(c < 0 || at != static_cast<std::int32_t>(cp.size()) ? UChar32{0xFFFD} : c);
    }
    std::vector<std::size_t> boundaries{0};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) { // no break rules: code points
        for (std::int32_t i = 0; i < text.length();) {
            i = text.moveIndex32(i, 1);
            boundaries.push_back(static_cast<std::size_t>(i));
        }
        return boundaries;
    }
    it->setText(text);
    for (std::int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        boundaries.push_back(static_cast<std::size_t>(b));
    return boundaries;
}

} // namespace ui
