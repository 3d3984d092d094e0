#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ui {

// The system log (not the app's own log files): short debugging lines and
// crash reports. Lines go to standard error unless a sink is installed.
class SystemLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);
    // An empty sink restores standard error.
    static void setSink(Sink sink);
};

} // namespace ui
