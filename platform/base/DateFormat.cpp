/*
 * Wraps an ICU SimpleDateFormat that is fixed at construction to the POSIX locale, the host's time
 * zone and strict parsing. It converts between WallTime and ICU's milliseconds. If ICU rejects the
 * pattern, format_ stays null; format then returns an empty string and parse returns nothing.
 */
#include "platform/base/DateFormat.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>

namespace base {
namespace {

UDate toUDate(WallTime time) {
    using namespace std::chrono;
    // Sub-millisecond parts are truncated, since ICU counts milliseconds since the epoch as a
    // double.
    return static_cast<UDate>(duration_cast<milliseconds>(time.time_since_epoch()).count());
}

WallTime fromUDate(UDate date) {
    using namespace std::chrono;
    // The double is truncated to whole milliseconds before being widened to the system clock's
    // tick.
    return WallTime(duration_cast<WallTime::duration>(milliseconds(static_cast<std::int64_t>(date))));
}

} // namespace

DateFormat::DateFormat(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    const auto icuPattern = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(),
                                                                         static_cast<int32_t>(pattern.size())));
    // The POSIX locale keeps digits ASCII and the calendar Gregorian.
    auto format = std::make_unique<icu::SimpleDateFormat>(icuPattern, icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return;
    // The formatter takes ownership of the detected zone.
    format->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    // Non-lenient, so "2023_02_30" with "yyyy_MM_dd" is rejected instead of rolling over into
    // March.
    format->setLenient(false);
    format_ = std::move(format);
}

DateFormat::~DateFormat() = default;
DateFormat::DateFormat(DateFormat&&) noexcept = default;
DateFormat& DateFormat::operator=(DateFormat&&) noexcept = default;

std::string DateFormat::format(WallTime time) const {
    if (!format_) return {};
    icu::UnicodeString text;
    format_->format(toUDate(time), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<WallTime> DateFormat::parse(std::string_view text) const {
    if (!format_) return std::nullopt;
    const auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(),
                                                                    static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    const UDate date = format_->parse(input, position);
    // Both checks are needed: a prefix match such as "2024_01_01x" leaves the index short of the
    // end.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return fromUDate(date);
}

std::chrono::seconds DateFormat::hostUtcOffset(WallTime time) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    // With local set to false the time is read as UTC; raw is the standard offset and dst the
    // daylight part, both in milliseconds.
    zone->getOffset(toUDate(time), /*local=*/false, raw, dst, status);
    // A failed lookup counts as an offset of 0.
    if (U_FAILURE(status)) return std::chrono::seconds(0);
    // For example, raw 3600000 plus dst 3600000 gives 7200 s.
    return std::chrono::seconds((static_cast<std::int64_t>(raw) + dst) / 1000);
}

} // namespace base
