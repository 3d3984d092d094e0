#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace base {

// An ICU regular expression over UTF-8 text. Compiled once; safe to use from
// several threads at once.
class Regex {
public:
    explicit Regex(std::string_view pattern, bool caseInsensitive = false);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // False when the pattern did not compile; such a regex matches nothing.
    bool isValid() const { return pattern_ != nullptr; }
    // Whether the whole text matches.
    bool matches(std::string_view text) const;
    // The match that starts at the beginning of the text, if any.
    std::optional<std::string> prefixMatch(std::string_view text) const;

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

} // namespace base
