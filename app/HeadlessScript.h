#pragma once

#include "platform/base/Clock.h"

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
//     wait <seconds>            runs the app for that long, then until it is
//                               at rest (see below)
//     tap-tab <index>           a tap on a tab of the tab shell
//     login <name> <password>   logs in through the user model and waits
//                               for the answer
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
//     screenshot <name>         a picture of the screen once the app is at
//                               rest, where there is one to take (the
//                               desktop front end)
//     print                     one line of what is on screen, once the
//                               app is at rest
//     ready                     lays the window out, runs the work start-up
//                               posted, then prints "ready <monotonic ns>"
//                               (the start-up benchmark's mark)
//     quit                      ends the script
//
// A step waits, as a person does, for what it acts on, running the app
// meanwhile (at most kStepBound of real time; past it the step fails,
// saying what it waited for):
//     - at rest: no request on its way (a command, public or the user's,
//       a web path) and nothing on screen moving (an animation, a
//       navigation transition): "wait" after its time, "screenshot",
//       "print", "tap-tab", "back";
//     - press-alert: an alert in front with that button, nothing over it;
//     - tap-text: the text on screen, nothing moving, nothing in front of
//       it (an alert, a wait notice, a bar);
//     - tap, drag: at rest, and no wait notice over the point;
//     - pattern: the grid on screen, nothing moving, nothing over it;
//     - login: the login's answer.
// So a script needs no wait for an answer or a transition; "wait" is for
// time a person lets pass (a timer seen running, a toast gone).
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

    // How long a step waits at most for what it acts on.
    static constexpr base::Duration kStepBound = std::chrono::seconds(15);

    // Runs the steps against the launched app, writing each step and each
    // failure to `out`; each step waits at most `bound`.
    bool run(std::ostream& out, base::Duration bound = kStepBound) const;

    // Runs the app until it is at rest, as a person waits before looking:
    // no request on its way (a command, public or the user's, a web path)
    // and nothing on screen moving. Answers an empty text, or what it still
    // waited for when the bound passed.
    static std::string awaitRest(base::Duration bound = kStepBound);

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
