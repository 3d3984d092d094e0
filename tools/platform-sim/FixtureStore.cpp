/*
 * Keeps fixture replies per command, each command holding variants told apart by the conditions
 * parsed from their file names. A second layer is keyed by session id and loaded from the
 * subfolders of "sessions". load reads a folder's .json files in sorted name order. A file whose
 * JSON does not parse, or whose name is not a valid pattern, is listed in skipped instead of being
 * stored. replyFor tries the session's own variants first, then the common ones, and bestOf picks
 * the matching variant with the most conditions.
 */
#include "tools/platform-sim/FixtureStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sim {

namespace {

// The folder of the users' own replies, one folder a session id.
constexpr const char* sessionsFolder = "sessions";

// "queryInvestList@type=2,page=1" -> command and conditions.
bool parseName(const std::string& stem, std::string& command, FixtureStore::Conditions& conditions) {
    // A stem without '@' is a bare command with no conditions. An empty command, as in "@x=1",
    // rejects the name.
    const auto at = stem.find('@');
    command = stem.substr(0, at);
    if (command.empty()) return false;
    if (at == std::string::npos) return true;
    std::string rest = stem.substr(at + 1);
    std::size_t start = 0;
    while (start <= rest.size()) {
        const auto comma = rest.find(',', start);
        const std::string part = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto equals = part.find('=');
        // Every part needs a non-empty key before its first '='. The value may be empty or contain
        // further '='. A trailing comma leaves an empty part, so "a@x=1," is rejected.
        if (equals == std::string::npos || equals == 0) return false;
        conditions.emplace_back(part.substr(0, equals), part.substr(equals + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

} // namespace

// Conditions are compared as text: a string as it is, null as empty, anything else dumped. The
// file name "type=2" therefore matches both 2 and "2".
std::string FixtureStore::valueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

std::size_t FixtureStore::load(const std::filesystem::path& folder, std::vector<std::string>* skipped) {
    std::size_t count = loadFiles(folder, commands_, skipped);
    std::error_code ec;
    // With the error-code overload, a missing sessions folder gives no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder / sessionsFolder, ec)) {
        if (!entry.is_directory(ec)) continue;
        // The folder's name is the session id. The session's entry is created even when none of
        // its files load.
        count += loadFiles(entry.path(), sessions_[entry.path().filename().string()], skipped);
    }
    return count;
}

std::size_t FixtureStore::loadFiles(const std::filesystem::path& folder, Commands& commands,
                                    std::vector<std::string>* skipped) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Sorting fixes the order of the variants, and that order decides ties in bestOf.
    std::sort(files.begin(), files.end());
    std::size_t count = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened reads as empty text, fails to parse and is skipped.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
        std::string command;
        Conditions conditions;
        if (reply.is_discarded() || !parseName(file.stem().string(), command, conditions)) {
            if (skipped) skipped->push_back(file.filename().string());
            continue;
        }
        addTo(commands, command, std::move(reply), std::move(conditions));
        ++count;
    }
    return count;
}

void FixtureStore::add(const std::string& command, nlohmann::json reply, Conditions conditions) {
    addTo(commands_, command, std::move(reply), std::move(conditions));
}

// A variant with equal conditions, the same pairs in the same order, has its reply replaced.
// Otherwise a new variant is appended, so "x=1,y=2" and "y=2,x=1" stay two variants.
void FixtureStore::addTo(Commands& commands, const std::string& command, nlohmann::json reply,
                         Conditions conditions) {
    auto& variants = commands[command];
    for (auto& variant : variants) {
        if (variant.conditions == conditions) {
            variant.reply = std::move(reply);
            return;
        }
    }
    variants.push_back(Variant{std::move(conditions), std::move(reply)});
}

void FixtureStore::clear() {
    commands_.clear();
    sessions_.clear();
}

// Counts variants, not commands, across the common replies and every session.
std::size_t FixtureStore::size() const {
    std::size_t count = 0;
    for (const auto& [command, variants] : commands_) count += variants.size();
    for (const auto& [session, commands] : sessions_)
        for (const auto& [command, variants] : commands) count += variants.size();
    return count;
}

// The session layer applies only when params is an object with a string sessionId that names a
// loaded session with this command. If such a session has no matching variant, the result is
// nullopt, not the common reply.
std::optional<nlohmann::json> FixtureStore::replyFor(const std::string& command, const nlohmann::json& params) const {
    if (params.is_object()) {
        const auto session = params.find("sessionId");
        const auto own = session != params.end() && session->is_string() ? sessions_.find(session->get<std::string>())
                                                                          : sessions_.end();
        if (own != sessions_.end()) {
            if (const auto it = own->second.find(command); it != own->second.end()) return bestOf(it->second, params);
        }
    }
    const auto it = commands_.find(command);
    if (it == commands_.end()) return std::nullopt;
    return bestOf(it->second, params);
}

std::optional<nlohmann::json> FixtureStore::bestOf(const std::vector<Variant>& variants, const nlohmann::json& params) {
    const Variant* best = nullptr;
    for (const auto& variant : variants) {
        // A variant without conditions matches any params. With "cmd" and "cmd@type=2", params
        // {type:2} pick the second and {type:3} fall back to the first.
        const bool matches = std::all_of(variant.conditions.begin(), variant.conditions.end(), [&](const auto& condition) {
            return params.is_object() && params.contains(condition.first) &&
                   valueText(params.at(condition.first)) == condition.second;
        });
        // The strict '>' keeps the earliest variant among those with as many conditions.
        if (matches && (!best || variant.conditions.size() > best->conditions.size())) best = &variant;
    }
    if (!best) return std::nullopt;
    return best->reply;
}

} // namespace sim
