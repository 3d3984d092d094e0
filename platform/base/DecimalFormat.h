#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DecimalFormat;
U_NAMESPACE_END

namespace base {

// Formats numbers with an ICU decimal pattern ("###,##0.00;"), rounding
// half to even, with "," as the grouping and "." as the decimal separator.
// One formatter is not safe for use by two threads at once.
class DecimalFormat {
public:
    explicit DecimalFormat(std::string_view pattern);
    ~DecimalFormat();
    DecimalFormat(DecimalFormat&&) noexcept;
    DecimalFormat& operator=(DecimalFormat&&) noexcept;

    bool isValid() const { return format_ != nullptr; }
    // Empty when the pattern was not usable.
    std::string format(double value) const;

private:
    std::unique_ptr<icu::DecimalFormat> format_;
};

} // namespace base
