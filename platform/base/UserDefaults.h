#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The app's small persistent key-value store: typed texts, flags, whole
// numbers and numbers, kept in memory and written through to one JSON file on
// every change.
//
// The file is replaced atomically (a temporary file in the same folder,
// fsync, rename, fsync of the folder), so a crash or a failed write leaves
// either the old file or the new one, never a mix. A file that cannot be
// read as a JSON object is renamed aside ("<name>.corrupt-<seconds>") with a
// logged error and the store starts empty; nothing is thrown.
//
// Getters answer nothing for a missing key and for a value of another kind;
// flags and numbers convert among themselves (a flag is 1 or 0), texts never.
// Setters answer whether the change reached the disk; the value is kept in
// memory either way, and the next successful write stores it. Thread-safe.
// Never put a secret here: the file is plain text.
class UserDefaults {
public:
    // The app's store: Library/Preferences/user-defaults.json under the app root.
    static UserDefaults& standardUserDefaults();

    explicit UserDefaults(std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& path() const { return file_; }

    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const; // saturated
    std::optional<double> number(std::string_view key) const;
    bool contains(std::string_view key) const;

    // A key or text that is not valid UTF-8, or a number that is not finite,
    // is refused (false; nothing changes).
    bool setString(std::string_view key, std::string_view value);
    bool setBool(std::string_view key, bool value);
    bool setInteger(std::string_view key, std::int64_t value);
    bool setNumber(std::string_view key, double value);
    bool remove(std::string_view key);

    // Forgets the values in memory and reads the file again.
    void reload();

private:
    const nlohmann::json* find(std::string_view key) const; // caller holds mutex_
    bool set(std::string_view key, nlohmann::json value);
    void load();          // caller holds mutex_
    bool persist() const; // caller holds mutex_
    void setAside() const;
    void removeStaleTemporaries() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    mutable bool unsaved_ = false; // memory holds changes the file lacks
};

} // namespace base
