#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// Replies from a folder of fixtures, one JSON file per reply:
//   <command>.json                the reply to every request of the command
//   <command>@<key>=<value>.json  the reply when the request's parameter
//                                 <key> has that value (its text, or the
//                                 JSON text of a number); several
//                                 conditions are joined by ",":
//                                 "queryInvestList@type=2,page=1.json"
// The variant with the most matching conditions wins; the plain file is the
// fallback. A user's own replies live in the folder's "sessions/<sessionId>/"
// folder, named the same way: a request that carries that "sessionId" is
// answered from them alone when they have the command (so one user never
// sees another's figures or lists), and from the common files otherwise.
// Not thread-safe: the simulator guards it.
class FixtureStore {
public:
    using Conditions = std::vector<std::pair<std::string, std::string>>;

    // Adds every fixture of the folder and of its sessions' folders; returns
    // how many were read. Files that are not valid JSON are skipped and
    // named in `skipped`.
    std::size_t load(const std::filesystem::path& folder, std::vector<std::string>* skipped = nullptr);
    void add(const std::string& command, nlohmann::json reply, Conditions conditions = {});
    void clear();

    std::optional<nlohmann::json> replyFor(const std::string& command, const nlohmann::json& params) const;
    std::size_t size() const;

    // The text a parameter value is compared as.
    static std::string valueText(const nlohmann::json& value);

private:
    struct Variant {
        Conditions conditions;
        nlohmann::json reply;
    };
    using Commands = std::map<std::string, std::vector<Variant>>;

    static std::size_t loadFiles(const std::filesystem::path& folder, Commands& commands,
                                 std::vector<std::string>* skipped);
    static void addTo(Commands& commands, const std::string& command, nlohmann::json reply, Conditions conditions);
    static std::optional<nlohmann::json> bestOf(const std::vector<Variant>& variants, const nlohmann::json& params);

    Commands commands_;
    std::map<std::string, Commands> sessions_; // by session id
};

} // namespace sim
