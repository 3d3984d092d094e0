#pragma once

#include <fmt/printf.h>

#include <cstdint>
#include <string>

// The app's logging front end: printf-style formats ("%d", "%s", "%ld"),
// formatted type-safely, one operation per level. A format that does not
// match its arguments logs the format itself instead of throwing.
class QVLog {
public:
    template <class... Args>
    static void verbose(const char* format, const Args&... args) { log(0, format, args...); }
    template <class... Args>
    static void debug(const char* format, const Args&... args) { log(1, format, args...); }
    template <class... Args>
    static void info(const char* format, const Args&... args) { log(2, format, args...); }
    template <class... Args>
    static void warning(const char* format, const Args&... args) { log(3, format, args...); }
    template <class... Args>
    static void error(const char* format, const Args&... args) { log(4, format, args...); }

    // Output bits (2 console, 1 daily file) and the lowest level printed.
    static void configOutput(std::int32_t output, std::int32_t printLevel);

private:
    template <class... Args>
    static void log(std::int64_t level, const char* format, const Args&... args) {
        std::string message;
        try {
            message = fmt::sprintf(format, args...);
        } catch (const std::exception&) {
            message = format;
        }
        emit(level, message);
    }
    static void emit(std::int64_t level, const std::string& message);
};
