#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// The files of a fixture set's "static" folder (pictures, documents, pages),
// served as GET /static/<path>. A path that leaves the folder, or names no
// regular file, is not found. Not thread-safe: the simulator guards its
// folder (locate), and reads a file located (read) outside its lock.
class StaticFiles {
public:
    struct File {
        std::string contentType;
        std::string body;
    };

    // Serves the "static" folder of the fixture folder, when it has one.
    void useFixtures(const std::filesystem::path& fixtures);
    // The file a request path names, without reading it.
    std::optional<std::filesystem::path> locate(const std::string& requestPath) const;
    // The file's type and content; nothing when it cannot be read.
    static std::optional<File> read(const std::filesystem::path& file);

    static constexpr const char* prefix = "/static/";
    static std::string contentTypeOf(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> root_;
};

} // namespace sim
