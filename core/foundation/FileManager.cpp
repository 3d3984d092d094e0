#include "core/foundation/FileManager.h"

#include "core/foundation/FileUtils.h"
#include "platform/base/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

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

std::optional<nlohmann::json> toJson(const base::Value& value);

std::optional<nlohmann::json> toJson(const base::Array& array) {
    auto out = nlohmann::json::array();
    for (const auto& item : array) {
        auto json = toJson(item);
        if (!json) return std::nullopt;
        out.push_back(std::move(*json));
    }
    return out;
}

std::optional<nlohmann::json> toJson(const base::Value& value) {
    if (value.isNull()) return nlohmann::json(nullptr);
    if (value.isBool()) return nlohmann::json(value.toBool());
    if (value.isInt()) return nlohmann::json(value.toInt());
    if (value.isDouble()) {
        if (!std::isfinite(value.toDouble())) return std::nullopt;
        return nlohmann::json(value.toDouble());
    }
    if (value.isString()) return nlohmann::json(value.toString());
    if (value.isArray()) return toJson(value.toArray());
    return std::nullopt; // objects have no file form
}

std::optional<base::Value> fromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null: return base::Value();
    case nlohmann::json::value_t::boolean: return base::Value(json.get<bool>());
    case nlohmann::json::value_t::number_integer: return base::Value(json.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
        const auto n = json.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT64_MAX)) return base::Value(static_cast<double>(n));
        return base::Value(static_cast<std::int64_t>(n));
    }
    case nlohmann::json::value_t::number_float: return base::Value(json.get<double>());
    case nlohmann::json::value_t::string: return base::Value(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        base::Array array;
        for (const auto& item : json) {
            auto value = fromJson(item);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return base::Value(std::move(array));
    }
    default: return std::nullopt; // nested dictionaries have no value form
    }
}

std::optional<nlohmann::json> readJson(const std::string& path) {
    auto bytes = readAll(path);
    if (!bytes) return std::nullopt;
    auto json = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

bool writeJson(const nlohmann::json& json, const std::string& path) {
    std::string text;
    try {
        text = json.dump(2);
    } catch (const nlohmann::json::exception&) { // text that is not UTF-8
        return false;
    }
    return base::AtomicFile::write(path, text);
}

} // namespace

std::string FileManager::getLogsDirPath() { return (fs::path(FileUtils::getDocumentDirectory()) / "logs").string(); }
std::string FileManager::getCrashesDirPath() { return (fs::path(getLogsDirPath()) / "crashes").string(); }
std::string FileManager::getImagesDirPath() { return (fs::path(FileUtils::getDocumentDirectory()) / "images").string(); }
std::string FileManager::getDataBasePath() { return (fs::path(FileUtils::getDocumentDirectory()) / "TZDB.db").string(); }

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
    return !ec && fs::is_directory(path, ec);
}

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
    if (fs::exists(path, ec)) return true;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    return static_cast<bool>(out);
}

bool FileManager::deleteFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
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
    auto json = toJson(array);
    return !path.empty() && json && writeJson(*json, path);
}

std::optional<base::Array> FileManager::getArrayFromFile(const std::string& path) {
    auto json = readJson(path);
    if (!json || !json->is_array()) return std::nullopt;
    auto value = fromJson(*json);
    if (!value) return std::nullopt;
    return value->toArray();
}

bool FileManager::saveDictionary(const base::Dictionary& dictionary, const std::string& path) {
    if (path.empty()) return false;
    auto out = nlohmann::json::object();
    for (const auto& [key, value] : dictionary) {
        auto json = toJson(value);
        if (!json) return false;
        out[key] = std::move(*json);
    }
    return writeJson(out, path);
}

std::optional<base::Dictionary> FileManager::getDictionaryFromFile(const std::string& path) {
    auto json = readJson(path);
    if (!json || !json->is_object()) return std::nullopt;
    base::Dictionary dictionary;
    for (const auto& [key, item] : json->items()) {
        auto value = fromJson(item);
        if (!value) return std::nullopt;
        dictionary.emplace(key, std::move(*value));
    }
    return dictionary;
}

std::optional<base::Value> FileManager::getAttribute(std::string_view key, const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    if (key == kAttributeType) {
        if (fs::is_regular_file(status)) return base::Value("file");
        if (fs::is_directory(status)) return base::Value("directory");
        return base::Value("other");
    }
    if (key == kAttributeSize) {
        const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
        if (ec) return std::nullopt;
        return base::Value(static_cast<std::int64_t>(size));
    }
    if (key == kAttributeModificationDate) {
        const auto written = fs::last_write_time(path, ec);
        if (ec) return std::nullopt;
        const auto system = std::chrono::file_clock::to_sys(written);
        return base::Value(std::chrono::duration<double>(system.time_since_epoch()).count());
    }
    return std::nullopt;
}

bool FileManager::renameFile(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty()) return false;
    std::error_code ec;
    fs::rename(source, target, ec);
    return !ec;
}
