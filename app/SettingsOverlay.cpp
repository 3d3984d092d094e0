/*
 * Lays a JSON file over the app's settings, one leaf at a time, each set at its JSON pointer. The
 * certificatesFolder key instead sets QV_CERTIFICATES in the environment.
 */
#include "app/SettingsOverlay.h"

#include "platform/base/AppSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// JSON pointer escaping: '~' and '/' would otherwise be read as escapes and separators, so "a/b"
// becomes "a~1b".
std::string escapeToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

void layOver(const nlohmann::json& node, const std::string& pointer) {
    // Only non-empty objects are walked, so {"hosts":{"4":{"port":8443}}} sets just
    // "/hosts/4/port"; arrays, scalars and empty objects replace the whole value.
    if (node.is_object() && !node.empty()) {
        for (const auto& [key, value] : node.items()) layOver(value, pointer + "/" + escapeToken(key));
        return;
    }
    base::AppSettings::shared().set(pointer, node);
}

} // namespace

std::optional<std::filesystem::path> SettingsOverlay::chosen(const std::optional<std::string>& option) {
    if (option && !option->empty()) return std::filesystem::path(*option);
    if (const char* env = std::getenv("QV_SETTINGS_OVERLAY"); env && *env) return std::filesystem::path(env);
    return std::nullopt;
}

std::optional<std::string> SettingsOverlay::apply(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read the settings overlay " + file.string();
    std::stringstream text;
    text << in.rdbuf();
    // Parsed without exceptions: bad JSON comes back discarded.
    const auto root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return "the settings overlay " + file.string() + " is not a JSON object";
    for (const auto& [key, value] : root.items()) {
        if (key == "certificatesFolder") {
            // Values of keys already walked stay applied when this error returns.
            if (!value.is_string()) return "certificatesFolder is not a text";
            setenv("QV_CERTIFICATES", value.get<std::string>().c_str(), 1);
            continue;
        }
        layOver(value, "/" + escapeToken(key));
    }
    return std::nullopt;
}
