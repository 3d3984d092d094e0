/*
 * Maps request paths under the static prefix to regular files inside the fixtures' "static"
 * folder, and reads a file whole with a content type chosen by its extension. Until useFixtures
 * finds that folder, root_ stays unset and locate finds nothing. locate only resolves the path;
 * read does the file I/O as a separate step.
 */
#include "tools/platform-sim/StaticFiles.h"

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace sim {

void StaticFiles::useFixtures(const std::filesystem::path& fixtures) {
    std::error_code ec;
    const auto folder = fixtures / "static";
    // A canonical root resolves links, so the containment check in locate compares two resolved
    // paths.
    if (std::filesystem::is_directory(folder, ec)) root_ = std::filesystem::canonical(folder, ec);
}

std::string StaticFiles::contentTypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types{
        {".png", "image/png"},   {".jpg", "image/jpeg"},          {".pdf", "application/pdf"},
        {".html", "text/html;charset=UTF-8"}, {".txt", "text/plain;charset=UTF-8"},
    };
    // Matching is exact and case-sensitive, so "a.PNG" falls to application/octet-stream.
    const auto it = types.find(file.extension().string());
    return it != types.end() ? it->second : "application/octet-stream";
}

std::optional<std::filesystem::path> StaticFiles::locate(const std::string& requestPath) const {
    const std::string_view start = prefix;
    if (!root_ || requestPath.rfind(start, 0) != 0) return std::nullopt;
    std::error_code ec;
    // weakly_canonical resolves ".." and links, so "/static/../x" becomes the root's parent plus
    // x, which the check below rejects.
    const auto file = std::filesystem::weakly_canonical(*root_ / requestPath.substr(start.size()), ec);
    if (ec) return std::nullopt;
    // Inside the folder only: "../" or a link out of it is not served.
    const auto relative = file.lexically_relative(*root_);
    // A relative path starting with ".." means the resolved file lies outside the root;
    // directories and missing files also give nothing.
    if (relative.empty() || *relative.begin() == ".." || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

std::optional<StaticFiles::File> StaticFiles::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return File{contentTypeOf(file),
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

} // namespace sim
