#pragma once

#include <functional>
#include <string_view>

namespace base {

// Where the platform layer reports what went wrong below the app (a settings
// file set aside, a credential store that cannot be reached). The platform
// cannot use the app's logger, which sits above it; the app installs a sink
// that forwards to its logger. Without one, lines go to standard error.
// Messages never carry secrets.
class PlatformLog {
public:
    enum class Level { verbose, debug, info, warning, error };
    using Sink = std::function<void(Level, std::string_view)>;

    // An empty sink restores standard error. Thread-safe.
    static void setSink(Sink sink);

    static void write(Level level, std::string_view message);
    static void warning(std::string_view message) { write(Level::warning, message); }
    static void error(std::string_view message) { write(Level::error, message); }
};

} // namespace base
