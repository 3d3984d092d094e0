#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace base {

// The app's settings file (server hosts, cipher key and vector, certificate
// passphrase, push and social-network ids), read once on first use from
// $QV_SETTINGS or the resources' settings.json. Values are addressed by JSON
// pointer ("/hosts/4/host"). Settings are never logged.
class AppSettings {
public:
    static AppSettings& shared();

    // The value at `pointer`, or the fallback when it is missing or of
    // another type.
    std::string text(std::string_view pointer, std::string fallback = {}) const;
    std::int64_t integer(std::string_view pointer, std::int64_t fallback = 0) const;
    bool flag(std::string_view pointer, bool fallback = false) const;
    bool has(std::string_view pointer) const;

    // Tests and the simulator change single values (the port of a host type).
    void set(std::string_view pointer, nlohmann::json value);
    // Forgets every change and reads the file again.
    void reload();

private:
    AppSettings();
    const nlohmann::json* find(std::string_view pointer) const;

    mutable std::mutex mutex_;
    nlohmann::json root_;
};

} // namespace base
