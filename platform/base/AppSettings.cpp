/*
 * Holds the settings as one JSON tree read from a file and answers typed lookups by JSON pointer
 * under a mutex. reload replaces the whole tree, and set writes one value, creating objects on its
 * way. Each getter returns its fallback when the path is missing or holds another type.
 */
#include "platform/base/AppSettings.h"

#include "platform/base/AppFolders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace base {

AppSettings& AppSettings::shared() {
    // A function-local static, made on first use; its constructor runs reload once.
    static AppSettings settings;
    return settings;
}

AppSettings::AppSettings() { reload(); }

void AppSettings::reload() {
    std::filesystem::path file = Resources::path("settings.json");
    // A non-empty $QV_SETTINGS replaces the resources' file entirely.
    if (const char* env = std::getenv("QV_SETTINGS"); env && *env) file = env;
    std::ifstream in(file);
    // Parses without exceptions, so a missing file, bad JSON or a top level that is not an object
    // all become an empty object.
    auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Printed once at start: without its settings the app cannot reach
        // its server, and the user must know why.
        std::fprintf(stderr, "settings: cannot read %s; reinstall the app's resources\n", file.c_str());
        parsed = nlohmann::json::object();
    }
    // Only the swap is locked; the file is read outside the mutex.
    std::lock_guard lock(mutex_);
    root_ = std::move(parsed);
}

// Callers hold mutex_; the returned pointer into root_ is valid only while they do.
const nlohmann::json* AppSettings::find(std::string_view pointer) const {
    const nlohmann::json* node = &root_;
    // A JSON pointer walk that never throws: "/a/b" -> root["a"]["b"].
    std::size_t pos = 0;
    while (pos < pointer.size()) {
        // A pointer that does not start with '/' fails; the empty pointer returns the root itself.
        if (pointer[pos] != '/') return nullptr;
        const auto end = pointer.find('/', pos + 1);
        // Keys are taken as written, without decoding "~0" or "~1". "/hosts/4/host" walks "hosts",
        // then "4", then "host".
        const std::string key(pointer.substr(pos + 1, end == std::string_view::npos ? end : end - pos - 1));
        // An array on the path fails, so "/hosts/4" needs "hosts" to be an object with the key
        // "4".
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        pos = end == std::string_view::npos ? pointer.size() : end;
    }
    return node;
}

std::string AppSettings::text(std::string_view pointer, std::string fallback) const {
    std::lock_guard lock(mutex_);
    auto* v = find(pointer);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

std::int64_t AppSettings::integer(std::string_view pointer, std::int64_t fallback) const {
    std::lock_guard lock(mutex_);
    auto* v = find(pointer);
    // An integer stored as a float, such as 9081.0, gives the fallback.
    return v && v->is_number_integer() ? v->get<std::int64_t>() : fallback;
}

bool AppSettings::flag(std::string_view pointer, bool fallback) const {
    std::lock_guard lock(mutex_);
    auto* v = find(pointer);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

bool AppSettings::has(std::string_view pointer) const {
    std::lock_guard lock(mutex_);
    return find(pointer) != nullptr;
}

void AppSettings::set(std::string_view pointer, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    nlohmann::json* node = &root_;
    std::size_t pos = 0;
    // An empty pointer replaces the whole tree.
    while (pos < pointer.size() && pointer[pos] == '/') {
        const auto end = pointer.find('/', pos + 1);
        const std::string key(pointer.substr(pos + 1, end == std::string_view::npos ? end : end - pos - 1));
        // Anything that is not an object on the path, such as a string at "/hosts", is replaced by
        // an empty object and its value is lost.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[key];
        pos = end == std::string_view::npos ? pointer.size() : end;
    }
    *node = std::move(value);
}

} // namespace base
