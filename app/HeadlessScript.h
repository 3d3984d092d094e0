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
//     away <seconds>            to the background and back, that long of
//                               real time passed at once (as a machine
//                               asleep passes it)
//     expect-tab <index>        the selected tab
//     expect-title <text>       the navigation bar's title (may be empty)
//     expect-login yes|no
//     expect-screen <storyboard>/<identifier>   the screen in front
//     press-alert <index>       presses a button of the alert in front
//     tap-text <text>           a tap on the front-most button, field or label
//                               showing the text
//     tap <x> <y>               a tap on a point of the screen (points)
//     back                      a tap on the way back of the screen in front
//     drag <x1> <y1> <x2> <y2>  a finger drag across the screen (scrolling)
//     type <text>               the text of the field being edited, typed anew
//     pattern <tiles>           the pattern drawn on the grid, tiles 1 to 9
//     screenshot <name>         a picture of the screen, where there is one
//                               to take (the desktop front end)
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

    // Takes the picture of a "screenshot" step; answers an empty text, or
    // why it failed. Without one the step fails.
    using Picture = std::function<std::string(const std::string& name)>;
    static void setPicture(Picture picture);

private:
    std::vector<Step> steps_;
};
