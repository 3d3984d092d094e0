#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths of the app's own files and plain file access. No method throws; an
// empty path counts as no path. Writes are atomic: a reader sees the old
// content or the new one, never half of it.
class FileManager {
public:
    // Attribute keys of getAttribute().
    static constexpr std::string_view kAttributeSize = "size";                  // int, bytes
    static constexpr std::string_view kAttributeModificationDate = "modified";  // double, s since 1970
    static constexpr std::string_view kAttributeType = "type";                  // "file", "directory", "other"

    static std::string getLogsDirPath();     // Documents/logs
    static std::string getCrashesDirPath();  // Documents/logs/crashes
    static std::string getImagesDirPath();   // Documents/images
    static std::string getDataBasePath();    // Documents/TZDB.db

    static bool isFileExists(const std::string& path);
    static bool isDirExists(const std::string& path);
    // Creates the folder and its missing parents; an existing folder counts.
    static bool mkdir(const std::string& path);
    // Every path below the folder, recursively, relative to it; nullopt when
    // the folder cannot be read. Symbolic links are listed, not followed.
    static std::optional<std::vector<std::string>> subDirs(const std::string& path);
    // True when the file exists already or was created empty.
    static bool createFile(const std::string& path);
    // Removes the file, or the folder with its content.
    static bool deleteFile(const std::string& path);

    static bool saveString(const std::string& text, const std::string& path);
    static std::optional<std::string> getStringFromFile(const std::string& path);
    static bool saveData(const std::vector<std::uint8_t>& data, const std::string& path);
    static std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& path);
    // Arrays and dictionaries are kept as JSON; values that are objects
    // (records) cannot be saved.
    static bool saveArray(const base::Array& array, const std::string& path);
    static std::optional<base::Array> getArrayFromFile(const std::string& path);
    static bool saveDictionary(const base::Dictionary& dictionary, const std::string& path);
    static std::optional<base::Dictionary> getDictionaryFromFile(const std::string& path);

    // The attribute of the file, or nullopt when there is no such file or key.
    static std::optional<base::Value> getAttribute(std::string_view key, const std::string& path);
    // Moves the item; true only when the move succeeded.
    static bool renameFile(const std::string& source, const std::string& target);
};
