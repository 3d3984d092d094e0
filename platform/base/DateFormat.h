#pragma once

#include "platform/base/Clock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace base {

// Formats and parses calendar times with an ICU date pattern ("yyyy_MM_dd",
// "yyyy-MM-dd HH:mm:ss:SSSS") in the host's time zone as it is when the
// formatter is made ($TZ first, then the system's zone). Parsing is strict:
// the whole text must match the pattern and name a real date.
// One formatter is not safe for use by two threads at once.
class DateFormat {
public:
    explicit DateFormat(std::string_view pattern);
    ~DateFormat();
    DateFormat(DateFormat&&) noexcept;
    DateFormat& operator=(DateFormat&&) noexcept;

    // False when the pattern could not be used; every call then fails.
    bool isValid() const { return format_ != nullptr; }

    std::string format(WallTime time) const;
    std::optional<WallTime> parse(std::string_view text) const;

    // The host zone's offset from GMT at `time` (daylight saving included).
    static std::chrono::seconds hostUtcOffset(WallTime time);

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

} // namespace base
