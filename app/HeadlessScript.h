#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// A script of steps that drives the running app without a screen, for
// tests, demonstrations and the start-up benchmark. One step a line; blank
// lines and lines starting with '#' are skipped:
//
//     wait <seconds>            runs the app for that long
//     tap-tab <index>           a tap on a tab of the tab shell
//     login <name> <password>   logs in through the user model and waits
//                               (at most 10 s) for the answer
//     logout
//     background <seconds>      to the background, that long, and back
//     expect-tab <index>        the selected tab
//     expect-title <text>       the navigation bar's title (may be empty)
//     expect-login yes|no
//     expect-screen <storyboard>/<identifier>   the screen in front
//     press-alert <index>       presses a button of the alert in front
//     tap-text <text>           a tap on the view on screen that shows the
//                               text (a row's caption, a button's title)
//     print                     one line of what is on screen
//     ready                     lays the window out, runs the work start-up
//                               posted, then prints "ready <monotonic ns>"
//                               (the start-up benchmark's mark)
//     quit                      ends the script
//
// A failed expectation is reported and the script goes on; run answers
// false when any step failed.
class HeadlessScript {
public:
    struct Step {
        std::string name;
        std::vector<std::string> args;
        std::size_t line = 0;
    };

    // Nothing, and the error in `error`, when a line is not a step.
    static std::optional<HeadlessScript> parse(const std::string& text, std::string& error);
    static std::optional<HeadlessScript> load(const std::string& path, std::string& error);

    const std::vector<Step>& steps() const { return steps_; }

    // Runs the steps against the launched app, writing each step and each
    // failure to `out`.
    bool run(std::ostream& out) const;

    // What the person sees, in one line: the tab, the title, the screen in
    // front and the login state.
    static std::string describeScreen();

private:
    std::vector<Step> steps_;
};
