/*
 * Wraps an ICU pattern compiled from UTF-8. Each query converts its text to UTF-16 and makes its
 * own matcher, so the Regex stores no matching state. A pattern that fails to compile leaves
 * pattern_ null, and then every query reports no match.
 */
#include "platform/base/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace base {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace

Regex::Regex(std::string_view pattern, bool caseInsensitive) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(fromUtf8(pattern), caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, error, status));
    // The parse error detail is discarded; only the status decides whether the pattern is kept.
    if (U_SUCCESS(status)) pattern_ = std::move(compiled);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::matches(std::string_view text) const {
    if (!pattern_) return false;
    // Declared before the matcher so it is destroyed after it, as the matcher reads this string.
    const auto input = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status)) return false;
    // Anchored at both ends, so "\d+" does not match "123abc".
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

std::optional<std::string> Regex::prefixMatch(std::string_view text) const {
    if (!pattern_) return std::nullopt;
    const auto input = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    // lookingAt anchors only at the start, so "\d+" on "123abc" yields "123"; its status is
    // checked as well as its result.
    if (U_FAILURE(status) || !matcher->lookingAt(status) || U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString match = matcher->group(status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    match.toUTF8String(out);
    return out;
}

} // namespace base
