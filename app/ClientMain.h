#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The client's entry point:
//
//     lending-client [--settings FILE] [--headless SCRIPT]
//
// --settings (or $QV_SETTINGS_OVERLAY) lays a settings file over the app's
// settings, to point the hosts at a local simulator. Without --headless the
// app runs on the main run loop until it is sent SIGINT or SIGTERM; with
// it, the script's steps run against the launched app, and the exit status
// tells whether every step passed (0) or not (1). 2: bad arguments, an
// unreadable overlay or script, unusable
// cipher settings.
class ClientMain {
public:
    struct Options {
        std::optional<std::string> settings;
        std::optional<std::string> headless;
    };

    ClientMain() = delete;

    static int run(int argc, char** argv);
    // Nothing, and the error in `error`, for arguments it does not know.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    // Lays the overlay over the settings, registers every scene, and
    // launches the application with a new delegate, which the caller keeps.
    // False (and the error) when the overlay cannot be applied or leaves the
    // cipher settings unusable.
    static bool start(const Options& options, std::string& error);
    // Ends the application and lets go of the delegate (and everything it
    // holds) while the run loop and the rest of the process are still whole.
    static void stop();
    // SIGINT and SIGTERM run `quit` on the main queue (blocked on every
    // thread made after this call; a thread of its own waits for them).
    static void quitOnSignals(std::function<void()> quit);
};
