#pragma once

#include <string>
#include <string_view>

namespace base {

// RFC 3986 percent-encoding: the unreserved characters (letters, digits,
// "-", ".", "_", "~") pass; every other byte of the UTF-8 text becomes %XX.
// Safe for any query value, form field or path segment.
std::string percentEncode(std::string_view text);

} // namespace base
