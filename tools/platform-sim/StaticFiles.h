#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// The files of a fixture set's "static" folder (pictures, documents, pages),
// served as GET /static/<path>. A path that leaves the folder, or names no
// regular file, is not found. Not thread-safe: the simulator guards it.
class StaticFiles {
public:
    struct File {
        std::string contentType;
        std::string body;
    };

    // Serves the "static" folder of the fixture folder, when it has one.
    void useFixtures(const std::filesystem::path& fixtures);
    std::optional<File> find(const std::string& requestPath) const;

    static constexpr const char* prefix = "/static/";
    static std::string contentTypeOf(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> root_;
};

} // namespace sim
