/*
 * Walks a JSON reply into every array element and object value, and replaces each placeholder in a
 * string with the base. The search resumes after the inserted text.
 */
#include "tools/platform-sim/BaseAddress.h"

#include <string_view>

namespace sim {

void BaseAddress::fill(nlohmann::json& reply, const std::string& base) {
    if (reply.is_structured()) {
        for (auto& value : reply) fill(value, base);
        return;
    }
    if (!reply.is_string()) return;
    auto& text = reply.get_ref<std::string&>();
    const std::string_view token = placeholder;
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + base.size()))
        text.replace(at, token.size(), base);
}

} // namespace sim
