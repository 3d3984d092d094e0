/*
 * Reads the zh-Hans string file once into a sorted map and answers lookups by key. A key the file
 * lacks is copied into a second map guarded by a mutex, so the reference returned for it stays
 * valid.
 */
#include "platform/base/StringTable.h"

#include "platform/base/AppFolders.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace base {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

Table load() {
    Table table;
    const auto file = Resources::path("strings/zh-Hans.json");
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file parses to a discarded value, which fails
    // is_object() and leaves the table empty.
    auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        std::fprintf(stderr, "strings: cannot read %s; texts show their keys\n", file.c_str());
        return table;
    }
    // Members whose values are not strings are skipped, so their keys answer themselves.
    for (auto& [key, value] : json.items())
        if (value.is_string()) table.emplace(key, value.get<std::string>());
    return table;
}

} // namespace

const std::string& localized(std::string_view key) {
    // Initialised once, thread-safely, on the first call; the table is never changed afterwards,
    // so found keys need no lock.
    static const Table table = load();
    static std::mutex missingMutex;
    static std::map<std::string, std::string, std::less<>> missing;
    if (auto it = table.find(key); it != table.end()) return it->second;
    std::lock_guard lock(missingMutex);
    // try_emplace keeps the first copy of a repeated missing key, and std::map nodes never move,
    // so earlier references stay valid.
    return missing.try_emplace(std::string(key), std::string(key)).first->second;
}

} // namespace base
