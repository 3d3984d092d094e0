#pragma once

#include <string>
#include <string_view>

namespace base {

// The app's texts by key ("str_", "hint_" and "fmt_" keys), from
// resources/strings/zh-Hans.json, read once on first use. A missing key
// answers the key itself, as the platform's string tables do.
const std::string& localized(std::string_view key);

} // namespace base
