/*
 * Text checks and formatting helpers: number tests built on a small UTF-8 cursor, an amount styled
 * in two sizes, a day/hour/minute/second filler and a leading-digit extractor. Each number test
 * follows one pattern: skip leading white space, read an optional sign and the digits by hand,
 * then require that only white space remains.
 */
#include "core/foundation/QVTextUtils.h"

#include "platform/base/Regex.h"
#include "platform/base/Utf16.h"

#include <fmt/printf.h>

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

// A cursor over UTF-8 text that skips white space as the platform's scanner
// does (any Unicode white space, the ideographic space too).
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipWhiteSpace() {
        while (position_ < text_.size()) {
            int32_t next = static_cast<int32_t>(position_);
            UChar32 c;
            // U8_NEXT moves `next` past one code point and sets c negative for a malformed
            // sequence, so a bad byte stops the skip and later fails the end-of-text check.
            U8_NEXT(text_.data(), next, static_cast<int32_t>(text_.size()), c);
            if (c < 0 || !u_isUWhiteSpace(c)) return;
            position_ = static_cast<std::size_t>(next);
        }
    }
    bool take(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    // Counts only ASCII digits; a count of zero is how callers reject text with no number in it.
    std::size_t takeDigits() {
        const std::size_t start = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
        return position_ - start;
    }
    void takeSign() {
        // Takes at most one sign, so in "+-5" the '-' stays unread and the digit count comes back
        // zero.
        if (!take('+')) take('-');
    }
    bool atEndAfterWhiteSpace() {
        skipWhiteSpace();
        return position_ == text_.size();
    }
    std::size_t position() const { return position_; }
    void reset(std::size_t position) { position_ = position; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

bool QVTextUtils::isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

ui::AttributedString QVTextUtils::attributedString(std::string_view text, std::size_t unitLength) {
    const std::size_t length = base::Utf16::length(text);
    // Byte offset where the last unitLength UTF-16 units begin; min keeps it from going below
    // zero. For "12.50万" with unitLength 1: length 6, split at unit 5 = byte 5, so "12.50" gets 19
    // points and "万" 13-point grey. Empty text appends nothing.
    const std::size_t split = base::Utf16::byteOffset(text, length - std::min(unitLength, length));
    ui::AttributedString styled;
    if (split > 0) styled.append(std::string(text.substr(0, split)), std::nullopt, ui::Font::system(19));
    if (split < text.size())
        styled.append(std::string(text.substr(split)), ui::Color::grayColor(), ui::Font::system(13));
    return styled;
}

std::string QVTextUtils::format(std::string_view format, std::int64_t seconds) {
    try {
        // Truncating division: 90061 seconds gives 1 day, 3661/3600 = 1 hour, 61/60 = 1 minute and
        // 1 second; negative seconds give negative parts.
        return fmt::sprintf(std::string(format), seconds / 86400, (seconds % 86400) / 3600, (seconds % 3600) / 60,
                            seconds % 60);
    } catch (const std::exception&) {
        // fmt::sprintf throws on a format that does not fit the four integers, and the format text
        // then comes back unchanged.
        return std::string(format);
    }
}

bool QVTextUtils::isPureInt(std::string_view text) {
    Scanner scanner(text);
    scanner.skipWhiteSpace();
    scanner.takeSign();
    return scanner.takeDigits() > 0 && scanner.atEndAfterWhiteSpace();
}

bool QVTextUtils::isPureFloat(std::string_view text) {
    Scanner scanner(text);
    scanner.skipWhiteSpace();
    scanner.takeSign();
    std::size_t digits = scanner.takeDigits();
    // Digits on both sides of the point are counted together, so ".5" and "5." pass but "." alone
    // does not.
    if (scanner.take('.')) digits += scanner.takeDigits();
    if (digits == 0) return false;
    const std::size_t beforeExponent = scanner.position();
    if (scanner.take('e') || scanner.take('E')) {
        scanner.takeSign();
        if (scanner.takeDigits() == 0) scanner.reset(beforeExponent); // "1e" reads as 1, then "e" is left
    }
    return scanner.atEndAfterWhiteSpace();
}

// isPureFloat already accepts every text that isPureInt does, so the first test only short-cuts.
bool QVTextUtils::isDigit(std::string_view text) { return isPureInt(text) || isPureFloat(text); }

std::optional<std::string> QVTextUtils::parserHeaderInteger(std::string_view text) {
    // Anchored at the start and static, so it is built once on the first call.
    static const base::Regex leadingDigits("^[0-9]+");
    return leadingDigits.prefixMatch(text);
}
