#pragma once

#include "app/ClientMain.h"

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The client in a window:
//
//     lending-desktop [--settings FILE] [--scale N] [--script FILE [--screenshot PNG] [--pictures DIR]]
//
// --settings as for the headless client; --scale enlarges the phone-sized
// window (0.5 to 4). With --script the script's steps run first; with
// --screenshot the window is then painted into the PNG (at the display's
// pixel ratio times the scale) and the program ends instead of showing it.
// The script's "screenshot NAME" steps write NAME.png into the folder of
// --pictures (the current folder without it), each checked for the faults
// of look a program can see (LookCheck, a fault fails the step); with
// --pictures the program ends after the script.
// Exit status: 0, 1 when a step failed or the picture could not be
// written, 2 for bad arguments, an unreadable overlay or script.
class DesktopMain {
public:
    struct Options {
        ClientMain::Options client;
        double scale = 1.0;
        std::optional<std::string> script;
        std::optional<std::string> screenshot;
        std::optional<std::string> pictures;
    };

    DesktopMain() = delete;

    static int run(int argc, char** argv);
    // Nothing, and the error in `error`, for arguments it does not know.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
};

} // namespace desktop
