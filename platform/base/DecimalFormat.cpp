/*
 * Builds an ICU decimal formatter from a pattern, using root-locale symbols and half-even
 * rounding, and formats doubles to UTF-8 through it. A failure while building the symbols or the
 * pattern leaves format_ null, which isValid() reports and format() turns into an empty string.
 */
#include "platform/base/DecimalFormat.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace base {

DecimalFormat::DecimalFormat(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return;
    const auto icuPattern =
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
    // The formatter takes ownership of the released symbols; until this call the unique_ptr held
    // them.
    auto format = std::make_unique<icu::DecimalFormat>(icuPattern, symbols.release(), status);
    if (U_FAILURE(status)) return;
    // With pattern "0.00", 0.125 gives "0.12" and 0.375 gives "0.38".
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    format_ = std::move(format);
}

DecimalFormat::~DecimalFormat() = default;
DecimalFormat::DecimalFormat(DecimalFormat&&) noexcept = default;
DecimalFormat& DecimalFormat::operator=(DecimalFormat&&) noexcept = default;

std::string DecimalFormat::format(double value) const {
    if (!format_) return {};
    icu::UnicodeString text;
    format_->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace base
