#pragma once

#include <optional>
#include <string>

// One text kept in the user defaults under "UserPhone".
class PreferenceUtils {
public:
    PreferenceUtils() = delete;

    // Nothing removes the entry.
    static void saveUserPhone(const std::optional<std::string>& phone);
    static std::optional<std::string> loadUserPhone();
};
