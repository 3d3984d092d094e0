#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A settings file laid over the app's settings for this run: every value
// it holds replaces the one at the same place ("hosts" / "4" / "port"),
// everything else stays as resources/settings.json has it. Its
// "certificatesFolder", when given, is where the pinned certificates are
// read from. Used to point the app at a local simulator.
class SettingsOverlay {
public:
    SettingsOverlay() = delete;

    // The overlay named by the option, else by $QV_SETTINGS_OVERLAY.
    static std::optional<std::filesystem::path> chosen(const std::optional<std::string>& option);
    // Applies the file; the error text (never a value of the file) when it
    // cannot be read or is not a JSON object.
    static std::optional<std::string> apply(const std::filesystem::path& file);
};
