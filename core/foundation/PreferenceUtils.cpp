/*
 * Keeps one optional text in the standard user defaults under the key "UserPhone"; saving an empty
 * optional removes the entry instead of storing a value.
 */
#include "core/foundation/PreferenceUtils.h"

#include "platform/base/UserDefaults.h"

namespace {
constexpr std::string_view kUserPhone = "UserPhone";
}

void PreferenceUtils::saveUserPhone(const std::optional<std::string>& phone) {
    auto& defaults = base::UserDefaults::standardUserDefaults();
    if (phone)
        defaults.setString(kUserPhone, *phone);
    else
        defaults.remove(kUserPhone);
}

std::optional<std::string> PreferenceUtils::loadUserPhone() {
    return base::UserDefaults::standardUserDefaults().string(kUserPhone);
}
