/*
 * Looks up headers by a linear, case-insensitive scan of the recorded pairs in arrival order, so
 * the first match wins.
 */
#include "tools/platform-sim/RecordedRequest.h"

#include <strings.h>

namespace sim {

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    // An absent header and one sent empty both give "", and only hasHeader tells them apart.
    return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    for (const auto& entry : headers) {
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return true;
    }
    return false;
}

} // namespace sim
