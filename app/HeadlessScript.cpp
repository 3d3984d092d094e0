/*
 * Parses a script into steps, checking each step name against an arity table and each numeric
 * argument against the 0 to 86400 range, then runs the steps in order on the main run loop. Most
 * acting steps first call awaitFor, which spins the main queue until a condition holds or a
 * real-time bound passes. The conditions are built from requests on their way, motion on screen, a
 * wait notice over a point, or a target's hit-testability, and the failure text names what was
 * still missing. Input goes through ScriptInput or BackKey, and settleInput then lets what it
 * started run out.
 */
#include "app/HeadlessScript.h"

#include "app/BackKey.h"
#include "app/ScriptInput.h"

#include "core/foundation/NSStringExt.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/XRProtocol.h"
#include "core/protocol/XRSessionManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/TypeName.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <typeinfo>

namespace {

// Each step and its number of arguments (-1: any, joined into one).
const std::map<std::string, int>& stepArity() {
    // For -1 the rest of the line, with its leading blanks dropped, becomes one argument. So
    // "expect-title" alone gives one empty argument and expects an empty title.
    static const std::map<std::string, int> arity{
        {"wait", 1},       {"tap-tab", 1},      {"login", 2},        {"logout", 0},
        {"background", 1}, {"expect-tab", 1},   {"expect-title", -1}, {"expect-login", 1},
        {"expect-screen", 1}, {"print", 0},     {"ready", 0},        {"quit", 0},        {"away", 1},
        {"press-alert", 1}, {"tap-text", -1},   {"tap", 2},          {"drag", 4},
        {"type", -1},      {"pattern", 1},      {"screenshot", 1},   {"back", 0},
    };
    return arity;
}

// Shared by setPicture and the "screenshot" step. It stays empty until set, and the step then
// fails.
HeadlessScript::Picture& pictureTaker() {
    static HeadlessScript::Picture picture;
    return picture;
}

// The whole text must parse. "5s", "+5" and " 5" are refused, as are values below 0 or above
// 86400.
std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 86400) return std::nullopt;
    return value;
}

// Fractional seconds are cast to base::Duration, so 0.15 becomes 150 ms, truncated toward the
// duration's unit.
base::Duration seconds(double s) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(s));
}

// The system's clock with the real and wall time moved on by the time spent
// away, as a machine asleep moves them: the script's "away" passes minutes
// of the client's time at once. Installed at the first such step.
class AwayClock final : public base::Clock {
public:
    // Monotonic time is left as the system's, so only realTime and wallNow jump by the time away.
    base::MonotonicTime now() const override { return system_.now(); }
    base::Duration realTime() const override { return system_.realTime() + away(); }
    base::WallTime wallNow() const override {
        return system_.wallNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(away());
    }
    // The mutex guards away_ between pass and the reads made in realTime and wallNow.
    void pass(base::Duration by) {
        std::lock_guard lock(mutex_);
        away_ += by;
    }

private:
    base::Duration away() const {
        std::lock_guard lock(mutex_);
        return away_;
    }

    base::SystemClock system_;
    mutable std::mutex mutex_;
    base::Duration away_{};
};

// Made and installed on the main run loop on the first call only; later calls return the same
// clock. Installing it replaces the loop's clock, which is why "away" refuses to run under a test
// clock.
AwayClock& awayClock() {
    static const auto clock = [] {
        auto made = std::make_shared<AwayClock>();
        base::RunLoop::main().setClock(made);
        return made;
    }();
    return *clock;
}

// The condition never holds, so the loop runs for the whole time given.
void runFor(double s) {
    base::RunLoop::main().runUntil([] { return false; }, seconds(s));
}

// A view counts as moving when it or any view below it animates.
bool moving(const ui::View& view) {
    if (view.isAnimating() || view.hasAnimationsInFlight()) return true;
    for (const auto& child : view.subviews())
        if (moving(*child)) return true;
    return false;
}

// Something on screen still moves: an animation (a fade, a scroll's end) or
// a navigation transition.
bool inMotion() {
    // Covers every window, and a navigation transition counts as well as an animation.
    for (const auto& window : ui::Application::shared().windows())
        if (moving(*window) || ui::ControllerDriver::isTransitioning(*window)) return true;
    return false;
}

// Zero when there is no delegate, protocol or HTTP service yet, so an app not yet launched reads
// as having nothing in flight.
std::size_t requestsOnTheirWay() {
    auto app = QVAppDelegate::getInstance();
    auto protocol = app ? app->getProtocol() : nullptr;
    return protocol && protocol->httpService() ? protocol->httpService()->requestsOnTheirWay() : 0;
}

// Runs the main queue until `done` holds; false once `bound` of real time
// has passed. Under a test clock the clock moves on while something on
// screen moves (what moves runs on it), and only then.
bool awaitFor(const std::function<bool()>& done, base::Duration bound) {
    // The deadline is kept on steady_clock, so advancing a test clock never stretches the bound.
    // With a 15 s bound, rounds of at most 50 ms repeat until done holds or 15 s of real time have
    // passed. Under a test clock, motion only ends if the loop advances the clock itself;
    // otherwise the loop waits up to 50 ms for done.
    auto& loop = base::RunLoop::main();
    const bool testClock = dynamic_cast<const base::TestClock*>(&loop.clock()) != nullptr;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        loop.runUntilIdle();
        if (done()) return true;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= base::Duration::zero()) return false;
        if (testClock && inMotion())
            loop.advance(std::chrono::milliseconds(50));
        else
            loop.runUntil(done, std::min<base::Duration>(left, std::chrono::milliseconds(50)));
    }
}

// What an input started (a transition, a scroll's end, a reply of the local
// server) runs its course: a short while, then until nothing on screen is
// moving (at most a second). The next step waits for what it needs itself.
void settleInput() {
    // At most 0.15 + 1 + 0.05 = 1.2 s. If motion is still going at the second's end, it is left
    // for the next step's own wait.
    runFor(0.15);
    awaitFor([] { return !inMotion(); }, std::chrono::seconds(1));
    runFor(0.05);
}

// Used in failure texts, for example 15 s prints as "15 s".
std::string boundText(base::Duration bound) {
    std::ostringstream text;
    text << std::chrono::duration<double>(bound).count() << " s";
    return text.str();
}

// What kept the app from rest until the bound passed.
std::string notAtRest(base::Duration bound) {
    // Requests are named first, so while any are pending the report blames them even if the screen
    // also moves.
    const std::size_t requests = requestsOnTheirWay();
    return "the app did not come to rest within " + boundText(bound) + ": " +
           (requests > 0 ? std::to_string(requests) + " request(s) still on their way" : "the screen still moving");
}

// The HUD (a wait notice) that takes touches at the point, if any.
std::shared_ptr<ui::ProgressHud> hudOver(ui::Point screenPoint) {
    // Only the one visible HUD is checked. Its rectangle is its origin in screen points plus its
    // bounds' size.
    auto hud = ui::ProgressHud::visibleHud();
    if (!hud) return nullptr;
    const ui::Rect on{ui::InputDriver::toScreen(*hud, {0, 0}), hud->bounds().size};
    return on.contains(screenPoint) ? hud : nullptr;
}

// Before a tap or a drag at a point: the app at rest (what the point shows
// has come) and no wait notice over the point.
std::string awaitPoint(ui::Point screenPoint, base::Duration bound) {
    // After a timeout the HUD is checked again, so a covered point is reported ahead of requests
    // or motion.
    if (awaitFor([&] { return requestsOnTheirWay() == 0 && !inMotion() && !hudOver(screenPoint); }, bound))
        return {};
    if (hudOver(screenPoint)) return "a wait notice still covered the point after " + boundText(bound);
    return notAtRest(bound);
}

// Before a tap on a text: the text on screen, nothing moving and nothing in
// front of it (an alert, a wait notice, a bar).
std::string awaitText(const std::string& text, base::Duration bound) {
    // Waits for hit-testability, not just presence, so a text under an alert or a bar keeps the
    // wait going.
    const auto ready = [&] {
        if (inMotion()) return false;
        const auto view = ScriptInput::findText(text);
        return view && ui::InputDriver::isHittable(*view);
    };
    if (awaitFor(ready, bound)) return {};
    const auto view = ScriptInput::findText(text);
    if (!view) return "no \"" + text + "\" on screen within " + boundText(bound);
    // wouldHit names the view a tap at the text would land on; with no view hit, the report says
    // "no window".
    if (const auto hit = ui::InputDriver::wouldHit(*view); !ui::InputDriver::isHittable(*view))
        return "\"" + text + "\" still covered after " + boundText(bound) + " (a tap lands on " +
               (hit ? base::typeName(typeid(*hit)) : std::string("no window")) + ")";
    return "the screen still moving after " + boundText(bound);
}

// Before pressing a button of an alert: the alert in front with that
// button, and nothing over the button.
std::string awaitAlertButton(std::int64_t index, base::Duration bound) {
    // The button is looked up afresh on each round, so a newly shown alert is picked up.
    const auto ready = [&] {
        const auto alert = ui::AlertView::frontAlert();
        const auto button = alert ? alert->buttonAtIndex(index) : nullptr;
        return button && ui::InputDriver::isHittable(*button);
    };
    if (awaitFor(ready, bound)) return {};
    return "no alert with button " + std::to_string(index) + " in front within " + boundText(bound);
}

// Before drawing a pattern: the grid on screen, at rest, nothing over it.
std::string awaitPatternGrid(base::Duration bound) {
    const auto ready = [] {
        if (inMotion()) return false;
        const auto grid = ScriptInput::patternGrid();
        return grid && ui::InputDriver::isHittable(*grid);
    };
    if (awaitFor(ready, bound)) return {};
    return "no pattern grid to draw on within " + boundText(bound);
}

// Gives "storyboard/identifier" for storyboard screens, the form "expect-screen" compares with,
// and the type name otherwise.
std::string sceneOf(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return "none";
    if (controller->storyboard()) return controller->storyboard()->name() + "/" + controller->storyboardIdentifier();
    return controller->typeName();
}

// Empty when there is no delegate or navigation controller, which "expect-title" then compares
// against.
std::string navigationTitle() {
    auto app = QVAppDelegate::getInstance();
    auto nav = app ? app->getNavigationController() : nullptr;
    if (!nav) return {};
    return nav->navigationBar()->titleLabel()->text();
}

// The top-most controller of the app delegate's window, or null before a window exists.
std::shared_ptr<ui::ViewController> frontScreen() {
    auto app = QVAppDelegate::getInstance();
    return app && app->window() ? ui::ControllerDriver::topMostViewController(*app->window()) : nullptr;
}

} // namespace

std::optional<HeadlessScript> HeadlessScript::parse(const std::string& text, std::string& error) {
    HeadlessScript script;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines still count, so error numbers and Step::line match the file's lines.
    for (std::size_t number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        Step step{{}, {}, number};
        // A line whose first word starts with '#' is skipped, even after leading blanks.
        if (!(words >> step.name) || step.name[0] == '#') continue;
        const auto it = stepArity().find(step.name);
        if (it == stepArity().end()) {
            error = "line " + std::to_string(number) + ": unknown step \"" + step.name + "\"";
            return std::nullopt;
        }
        if (it->second < 0) {
            std::string rest;
            std::getline(words >> std::ws, rest);
            step.args.push_back(rest);
        } else {
            for (std::string word; words >> word;) step.args.push_back(word);
            // A fixed-arity step needs exactly that many words; "tap 10" or "wait 1 2" is an
            // error.
            if (static_cast<int>(step.args.size()) != it->second) {
                error = "line " + std::to_string(number) + ": \"" + step.name + "\" takes " +
                        std::to_string(it->second) + " argument(s)";
                return std::nullopt;
            }
        }
        // Every argument of these steps must pass number(), which lets the run loop dereference
        // number() without a check.
        const bool numeric = step.name == "wait" || step.name == "background" || step.name == "away" ||
                             step.name == "tap-tab" ||
                             step.name == "expect-tab" || step.name == "press-alert" || step.name == "tap" ||
                             step.name == "drag";
        for (const auto& arg : step.args) {
            if (numeric && !::number(arg)) {
                error = "line " + std::to_string(number) + ": \"" + arg + "\" is not a number of 0 to 86400";
                return std::nullopt;
            }
        }
        // The -1 steps always push one argument, so args[0] exists here.
        if ((step.name == "tap-text" || step.name == "type") && step.args[0].empty()) {
            error = "line " + std::to_string(number) + ": \"" + step.name + "\" needs a text";
            return std::nullopt;
        }
        if (step.name == "expect-login" && step.args[0] != "yes" && step.args[0] != "no") {
            error = "line " + std::to_string(number) + ": expect-login takes yes or no";
            return std::nullopt;
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

// The whole file is read into one string, then parsed.
std::optional<HeadlessScript> HeadlessScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::string HeadlessScript::describeScreen() {
    auto app = QVAppDelegate::getInstance();
    auto main = app ? app->getMainController() : nullptr;
    // "none" when there is no main controller or no tab is selected.
    std::string tab = main && main->selectedIndex() ? std::to_string(*main->selectedIndex()) : "none";
    const bool login = app && app->getUserModel() && app->getUserModel()->isLogin();
    return "tab " + tab + ", title \"" + navigationTitle() + "\", screen " + sceneOf(frontScreen()) + ", " +
           (login ? "logged in" : "logged out");
}

bool HeadlessScript::run(std::ostream& out, base::Duration bound) const {
    bool ok = true;
    // Each failure is written with a description of the screen at that moment. ok stays false from
    // then on, but the steps go on.
    auto fail = [&](const Step& step, const std::string& what) {
        out << "FAILED line " << step.line << ": " << what << " (" << describeScreen() << ")\n";
        ok = false;
    };
    // A wait that found its target, or the failure of the step.
    auto waited = [&](const Step& step, const std::string& failure) {
        if (!failure.empty()) fail(step, failure);
        return failure.empty();
    };
    auto& application = ui::Application::shared();
    for (const Step& step : steps_) {
        out << "> " << step.name;
        // The password is masked by matching the argument's address to the second argument, not by
        // its value.
        for (const auto& arg : step.args) out << ' ' << (step.name == "login" && &arg == &step.args[1] ? "***" : arg);
        out << '\n';
        // Looked up afresh for each step, so each step sees the delegate and user model as the
        // previous step left them.
        auto app = QVAppDelegate::getInstance();
        auto user = app ? app->getUserModel() : nullptr;
        auto main = app ? app->getMainController() : nullptr;
        // Reads arguments i and i+1 as x and y; for "drag", at(0) is the start and at(2) the end.
        const auto at = [&](std::size_t i) { return ui::Point{*number(step.args[i]), *number(step.args[i + 1])}; };
        if (step.name == "wait") {
            runFor(*number(step.args[0]));
            waited(step, awaitRest(bound));
        } else if (step.name == "tap-tab") {
            // A tab is tapped only once the app is at rest; on a timeout the tap is skipped.
            if (!waited(step, awaitRest(bound))) continue;
            if (!main || !ui::ControllerDriver::tapTab(*main, static_cast<std::size_t>(*number(step.args[0]))))
                fail(step, "no such tab on screen");
            settleInput(); // the transition
        } else if (step.name == "login") {
            // The password is enciphered as the client sends it. A failed encipherment, or no user
            // model, fails the step without trying to log in.
            const auto cipher = NSStringExt::desWithKey(step.args[1]);
            if (!user || !cipher) {
                fail(step, "cannot log in");
                continue;
            }
            user->onUserLogin(step.args[0], *cipher);
            if (!awaitFor([&] { return user->isLogin(); }, bound)) fail(step, "no login within " + boundText(bound));
        } else if (step.name == "logout") {
            if (user) user->logout();
        } else if (step.name == "background") {
            // The app runs while in the background for the given seconds, then gets 0.5 s after
            // returning.
            application.moveToBackground();
            runFor(*number(step.args[0]));
            application.returnToForeground();
            runFor(0.5);
        } else if (step.name == "away") {
            // Under a test clock, installing awayClock would replace the test clock, so the step
            // fails instead.
            if (dynamic_cast<const base::TestClock*>(&base::RunLoop::main().clock())) {
                fail(step, "the time away passes on the system's clock only");
                continue;
            }
            application.moveToBackground();
            // The time jumps at once while the app is in the background, so on return the app sees
            // the full time as passed.
            awayClock().pass(seconds(*number(step.args[0])));
            application.returnToForeground();
            runFor(0.5);
        } else if (step.name == "expect-tab") {
            const auto index = static_cast<std::size_t>(*number(step.args[0]));
            if (!main || main->selectedIndex() != index) fail(step, "another tab");
        } else if (step.name == "expect-title") {
            if (navigationTitle() != step.args[0]) fail(step, "the title is \"" + navigationTitle() + "\"");
        } else if (step.name == "expect-login") {
            const bool expected = step.args[0] == "yes";
            if (!user || user->isLogin() != expected) fail(step, "another login state");
        } else if (step.name == "expect-screen") {
            if (sceneOf(frontScreen()) != step.args[0]) fail(step, "another screen");
        } else if (step.name == "print") {
            // The wait's failure is reported, yet the line is still printed.
            waited(step, awaitRest(bound)); // what is on screen all the same
            out << describeScreen() << '\n';
        } else if (step.name == "ready") {
            // The shell laid out and the work that start-up posted (the
            // first requests among it) handed on.
            if (app && app->window()) app->window()->layoutIfNeeded();
            // Runs what start-up posted before the mark is taken.
            base::RunLoop::main().runUntilIdle();
            out << "ready " << std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() << '\n';
        } else if (step.name == "press-alert") {
            const auto index = static_cast<std::int64_t>(*number(step.args[0]));
            // On a timeout the press is skipped; the failure is already reported.
            if (!waited(step, awaitAlertButton(index, bound))) continue;
            if (!ui::InputDriver::pressAlertButton(index)) fail(step, "the alert's button took no tap");
            settleInput(); // the alert fades
        } else if (step.name == "tap-text" || step.name == "tap" || step.name == "drag" || step.name == "type" ||
                   step.name == "pattern") {
            // "type" waits for nothing beforehand, so it gets an empty text.
            const std::string before = step.name == "tap-text" ? awaitText(step.args[0], bound)
                                       : step.name == "tap" || step.name == "drag" ? awaitPoint(at(0), bound)
                                       : step.name == "pattern"                    ? awaitPatternGrid(bound)
                                                                                   : std::string();
            if (!waited(step, before)) continue;
            const std::string failure = step.name == "tap-text" ? ScriptInput::tapText(step.args[0])
                                        : step.name == "tap"    ? ScriptInput::tap(at(0))
                                        : step.name == "drag"   ? ScriptInput::drag(at(0), at(2))
                                        : step.name == "type"   ? ScriptInput::type(step.args[0])
                                                                : ScriptInput::drawPattern(step.args[0]);
            if (!failure.empty()) fail(step, failure);
            // Runs after a failed input too, so the next step starts from a settled screen.
            settleInput();
        } else if (step.name == "back") {
            // The key is pressed only at rest; BackKey then answers false when it finds no way
            // back to take.
            if (!waited(step, awaitRest(bound))) continue;
            if (!BackKey::press()) fail(step, "no way back on screen");
            settleInput();
        } else if (step.name == "screenshot") {
            waited(step, awaitRest(bound)); // the picture all the same
            // The picture is taken even if the wait timed out.
            const std::string failure = pictureTaker() ? pictureTaker()(step.args[0]) : "no screen to picture";
            if (!failure.empty()) fail(step, failure);
        } else if (step.name == "quit") {
            // Later steps are not run, and ok keeps its value.
            break;
        }
    }
    out.flush();
    return ok;
}

std::string HeadlessScript::awaitRest(base::Duration bound) {
    // Only requests and motion are checked, not alerts or wait notices. An empty text means rest
    // was reached.
    return awaitFor([] { return requestsOnTheirWay() == 0 && !inMotion(); }, bound) ? std::string() : notAtRest(bound);
}

// Replaces any earlier picture taker; all later "screenshot" steps use this one.
void HeadlessScript::setPicture(Picture picture) { pictureTaker() = std::move(picture); }
