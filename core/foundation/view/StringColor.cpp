#include "core/foundation/view/StringColor.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

namespace {

// The white space and line breaks that are trimmed from both ends.
bool isWhiteSpaceOrNewline(char16_t c) {
    static constexpr std::array<char16_t, 26> spaces{
        u' ',      u'\t',     u'\n',     u'\v',     u'\f',     u'\r',     u'\u0085', u'\u00A0', u'\u1680',
        u'\u2000', u'\u2001', u'\u2002', u'\u2003', u'\u2004', u'\u2005', u'\u2006', u'\u2007', u'\u2008',
        u'\u2009', u'\u200A', u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000', u'\u180E'};
    return std::find(spaces.begin(), spaces.end(), c) != spaces.end();
}

// Steps 1 to 3 of the hex rule: trimmed, in upper case, without a leading
// "0X" and then a leading "#"; nothing when five characters or fewer were
// left after trimming.
bool normalise(std::string_view hex, icu::UnicodeString& out) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(hex.data(), static_cast<int32_t>(hex.size())));
    int32_t begin = 0, end = text.length();
    while (begin < end && isWhiteSpaceOrNewline(text.charAt(begin))) ++begin;
    while (end > begin && isWhiteSpaceOrNewline(text.charAt(end - 1))) --end;
    text = icu::UnicodeString(text, begin, end - begin);
    text.toUpper(icu::Locale::getRoot());
    if (text.length() <= 5) return false;
    if (text.startsWith(icu::UnicodeString(u"0X"))) text.remove(0, 2);
    if (text.startsWith(icu::UnicodeString(u"#"))) text.remove(0, 1);
    out = text;
    return true;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The pair at `at` as a component from 0.0 to 1.0; 0 when not hexadecimal.
double pair(const icu::UnicodeString& text, int32_t at) {
    const int high = hexDigit(text.charAt(at));
    const int low = hexDigit(text.charAt(at + 1));
    return high < 0 || low < 0 ? 0.0 : (high * 16 + low) / 255.0;
}

} // namespace

ui::Color StringColor::qv_colorWithHexString(std::string_view hex) { return qv_colorWithHexString(hex, 1.0); }

ui::Color StringColor::qv_colorWithHexString(std::string_view hex, double alpha) {
    icu::UnicodeString digits;
    if (!normalise(hex, digits) || digits.length() != 6) return ui::Color::blackColor();
    return {pair(digits, 0), pair(digits, 2), pair(digits, 4), alpha};
}

ui::Color StringColor::qv_colorWithHexStringAndAlpha(std::string_view hex) {
    icu::UnicodeString digits;
    if (!normalise(hex, digits) || (digits.length() != 6 && digits.length() != 8)) return ui::Color::blackColor();
    const double alpha = digits.length() == 8 ? pair(digits, 6) : 1.0;
    return {pair(digits, 0), pair(digits, 2), pair(digits, 4), alpha};
}
