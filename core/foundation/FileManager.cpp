/*
 * Provides file helpers rooted at the document directory: fixed paths for logs, crashes, images
 * and the database, plus existence checks, directory creation, listing, deletion, renaming and
 * attributes. Strings, bytes, arrays and dictionaries are read and written whole. Writes go
 * through `AtomicFile` and reads through `readAll`, with arrays and dictionaries passing through
 * `ValueJson` as JSON indented by 2. Filesystem calls use error codes, so failures come back as
 * false or an empty optional rather than as exceptions.
 */
#include "core/foundation/FileManager.h"

#include "core/foundation/FileUtils.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/ValueJson.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Directories and missing paths yield nothing rather than an empty string. A read that fails
// midway is caught by `bad()`.
std::optional<std::string> readAll(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<nlohmann::json> readJson(const std::string& path) {
    auto bytes = readAll(path);
    if (!bytes) return std::nullopt;
    // Parsing without exceptions marks malformed text as discarded, and that text is turned into
    // nothing.
    auto json = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

bool writeJson(const nlohmann::json& json, const std::string& path) {
    std::string text;
    try {
        // `dump` throws on strings that are not valid UTF-8, so this is the only failure caught
        // before the atomic write.
        text = json.dump(2);
    } catch (const nlohmann::json::exception&) { // text that is not UTF-8
        return false;
    }
    return base::AtomicFile::write(path, text);
}

} // namespace

std::string FileManager::getLogsDirPath() { return (fs::path(FileUtils::getDocumentDirectory()) / "logs").string(); }
// Crashes are nested inside the logs folder, so removing the logs folder removes them too.
std::string FileManager::getCrashesDirPath() { return (fs::path(getLogsDirPath()) / "crashes").string(); }
std::string FileManager::getImagesDirPath() { return (fs::path(FileUtils::getDocumentDirectory()) / "images").string(); }
std::string FileManager::getDataBasePath() { return (fs::path(FileUtils::getDocumentDirectory()) / "TZDB.db").string(); }

// True for any kind of entry, directories included.
bool FileManager::isFileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool FileManager::isDirExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileManager::mkdir(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // True also when the directory already existed. The check of `is_directory` makes a path taken
    // by a regular file fail.
    return !ec && fs::is_directory(path, ec);
}

// Despite the name, lists every entry, files and folders, at every depth, relative to `path`: "a"
// holding "b/c.txt" gives "b" and "b/c.txt". Folders that deny access are skipped, and the first
// other error ends the walk with the entries found so far.
std::optional<std::vector<std::string>> FileManager::subDirs(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    if (ec) return std::nullopt;
    std::vector<std::string> entries;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        entries.push_back(it->path().lexically_relative(path).string());
    }
    return entries;
}

bool FileManager::createFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // An existing entry counts as success and is left untouched. Append mode creates the file
    // without truncating it.
    if (fs::exists(path, ec)) return true;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    return static_cast<bool>(out);
}

bool FileManager::deleteFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // Removes directories with their contents. A missing path removes 0 entries and so reports
    // false.
    const auto removed = fs::remove_all(path, ec);
    return !ec && removed > 0;
}

bool FileManager::saveString(const std::string& text, const std::string& path) {
    return !path.empty() && base::AtomicFile::write(path, text);
}

std::optional<std::string> FileManager::getStringFromFile(const std::string& path) { return readAll(path); }

bool FileManager::saveData(const std::vector<std::uint8_t>& data, const std::string& path) {
    if (path.empty()) return false;
    return base::AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::vector<std::uint8_t>> FileManager::getDataFromFile(const std::string& path) {
    auto bytes = readAll(path);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool FileManager::saveArray(const base::Array& array, const std::string& path) {
    auto json = base::ValueJson::toJson(array);
    return !path.empty() && json && writeJson(*json, path);
}

std::optional<base::Array> FileManager::getArrayFromFile(const std::string& path) {
    auto json = readJson(path);
    // The top level must be a JSON array, and an object is rejected here.
    if (!json || !json->is_array()) return std::nullopt;
    auto value = base::ValueJson::toValue(*json);
    if (!value) return std::nullopt;
    return value->toArray();
}

bool FileManager::saveDictionary(const base::Dictionary& dictionary, const std::string& path) {
    auto json = base::ValueJson::toJson(dictionary);
    return !path.empty() && json && writeJson(*json, path);
}

std::optional<base::Dictionary> FileManager::getDictionaryFromFile(const std::string& path) {
    auto json = readJson(path);
    if (!json) return std::nullopt;
    return base::ValueJson::toDictionary(*json);
}

std::optional<base::Value> FileManager::getAttribute(std::string_view key, const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // `symlink_status` examines a link itself, so a link reports its type as "other".
    const auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    if (key == kAttributeType) {
        if (fs::is_regular_file(status)) return base::Value("file");
        if (fs::is_directory(status)) return base::Value("directory");
        return base::Value("other");
    }
    if (key == kAttributeSize) {
        // Non-regular entries report a size of 0 rather than failing.
        const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
        if (ec) return std::nullopt;
        return base::Value(static_cast<std::int64_t>(size));
    }
    if (key == kAttributeModificationDate) {
        const auto written = fs::last_write_time(path, ec);
        if (ec) return std::nullopt;
        // Returned as seconds since the system clock's epoch, including fractions of a second.
        const auto system = std::chrono::file_clock::to_sys(written);
        return base::Value(std::chrono::duration<double>(system.time_since_epoch()).count());
    }
    // Any key other than the three attribute constants yields nothing.
    return std::nullopt;
}

bool FileManager::renameFile(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty()) return false;
    std::error_code ec;
    // Follows `std::filesystem::rename`, which replaces an existing target file.
    fs::rename(source, target, ec);
    return !ec;
}
