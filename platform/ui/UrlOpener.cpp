/*
 * Decides whether a URL can be opened by looking up its lower-cased scheme in a set of installed
 * schemes, and records each URL it opens.
 */
#include "platform/ui/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

// The scheme of an absolute URL in lower case; empty when there is none.
std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                       std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                       });
    if (!valid) return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

} // namespace

RecordingUrlOpener::RecordingUrlOpener() : schemes_{"http", "https", "tel", "itms-apps"} {}

bool RecordingUrlOpener::canOpen(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    return !scheme.empty() && schemes_.count(scheme) > 0;
}

bool RecordingUrlOpener::open(const std::string& url) {
    // A URL it cannot open is not recorded.
    if (!canOpen(url)) return false;
    opened_.push_back(url);
    return true;
}

void RecordingUrlOpener::setSchemeInstalled(const std::string& scheme, bool installed) {
    if (installed)
        schemes_.insert(scheme);
    else
        schemes_.erase(scheme);
}

} // namespace ui
