#include "platform/ui/InputDriver.h"

#include "platform/base/PlatformLog.h"
#include "platform/base/TypeName.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ui {

Point InputDriver::toScreen(const View& view, Point point) {
    // Where the view is depends on the layouts still pending.
    if (Window* window = view.window()) window->layoutIfNeeded();
    const Point inWindow = view.convertPointTo(point, nullptr);
    const Window* window = view.window();
    return window ? window->convertToScreen(inWindow) : inWindow;
}

std::shared_ptr<View> InputDriver::tapScreen(Point screenPoint) {
    if (Keyboard& keyboard = Keyboard::shared(); keyboard.touchDown(screenPoint)) {
        keyboard.touchUp(screenPoint);
        return nullptr;
    }
    auto window = Application::shared().windowForTouch(screenPoint);
    if (!window) return nullptr;
    const Point p = window->convertFromScreen(screenPoint);
    auto hit = window->hitTest(p);
    window->touchDown(p);
    window->touchUp(p);
    return hit;
}

namespace {

std::string failure;
InputDriver::MissObserver& missObserver() {
    static InputDriver::MissObserver observer;
    return observer;
}

bool fail(std::string message) {
    failure = std::move(message);
    base::PlatformLog::warning("InputDriver: " + failure);
    return false;
}

std::string pointText(Point p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

// A view as a person would name it in a report: its class, and what it
// reads when it is a button or a label.
std::string describe(const View& view) {
    std::string text = base::typeName(typeid(view));
    if (auto* button = dynamic_cast<const Button*>(&view); button && button->currentTitle())
        text += " \"" + *button->currentTitle() + "\"";
    else if (auto* label = dynamic_cast<const Label*>(&view); label && !label->text().empty())
        text += " \"" + label->text() + "\"";
    return text;
}

// What took the touch: the hit view and up to three views that hold it
// (enough to tell a HUD, an alert or a bar).
std::string describeHit(const View& hit) {
    std::string text = describe(hit);
    int shown = 0;
    for (const View* v = hit.superview(); v && shown < 3; v = v->superview(), ++shown) text += " in " + describe(*v);
    return text;
}

bool missed(const View& view, Point screenPoint, const std::shared_ptr<View>& hit) {
    const std::string meant = "a tap meant for " + describe(view) + " at " + pointText(screenPoint);
    if (!view.window()) fail(meant + ": the view is in no window");
    else if (!hit) fail(meant + ": no window took it (or the keyboard did)");
    else fail(meant + " landed on " + describeHit(*hit));
    if (missObserver()) missObserver()(failure);
    return false;
}

// Whether `a` is drawn behind `b`: it holds `b`, or the branch that holds
// `a` comes before the one that holds `b` under their nearest common view.
bool behind(const View& a, const View& b) {
    std::vector<const View*> upA, upB;
    for (const View* v = &a; v; v = v->superview()) upA.push_back(v);
    for (const View* v = &b; v; v = v->superview()) upB.push_back(v);
    auto ia = upA.rbegin(), ib = upB.rbegin();
    if (*ia != *ib) return false; // in no common tree
    while (std::next(ia) != upA.rend() && std::next(ib) != upB.rend() && *std::next(ia) == *std::next(ib)) ++ia, ++ib;
    if (std::next(ia) == upA.rend()) return std::next(ib) != upB.rend(); // `a` holds `b`
    if (std::next(ib) == upB.rend()) return false;                        // `b` holds `a`
    const auto& siblings = (*ia)->subviews();
    const auto place = [&](const View* child) {
        return std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == child; });
    };
    return place(*std::next(ia)) < place(*std::next(ib));
}

// Whether a touch that `hit` took was a person's tap on the view: it landed
// on the view or inside it, or fell through it (a disabled control, a label,
// a view that takes no touches) to a view behind it. Only a view in front of
// it, or none, misses it.
bool reaches(const View& view, const std::shared_ptr<View>& hit) {
    return hit && (hit->isDescendantOf(view) || behind(*hit, view));
}

} // namespace

bool InputDriver::tapAt(const View& view, Point point) {
    failure.clear();
    const Point screenPoint = toScreen(view, point);
    auto hit = tapScreen(screenPoint);
    if (hit && hit->isDescendantOf(view)) return true;
    if (!view.window() || !reaches(view, hit)) missed(view, screenPoint, hit);
    return false;
}

InputDriver::MissObserver InputDriver::setMissObserver(MissObserver observer) {
    return std::exchange(missObserver(), std::move(observer));
}

namespace {

// The centre of the part of the view that lies inside its window (of the
// whole view when it is in no window), in the view's own coordinates.
Point tapPoint(const View& view) {
    const Rect visible = view.bounds();
    if (Window* window = view.window()) {
        window->layoutIfNeeded();
        const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
        const Rect wb = window->bounds();
        const double x0 = std::max(inWindow.minX(), wb.minX()), x1 = std::min(inWindow.maxX(), wb.maxX());
        const double y0 = std::max(inWindow.minY(), wb.minY()), y1 = std::min(inWindow.maxY(), wb.maxY());
        if (x0 < x1 && y0 < y1) return view.convertPointFrom({(x0 + x1) / 2, (y0 + y1) / 2}, nullptr);
    }
    return visible.center();
}

} // namespace

bool InputDriver::tap(const View& view) { return tapAt(view, tapPoint(view)); }

std::shared_ptr<View> InputDriver::wouldHit(const View& view) {
    const Point screenPoint = toScreen(view, tapPoint(view));
    if (Keyboard::shared().covers(screenPoint)) return nullptr;
    auto window = Application::shared().windowForTouch(screenPoint);
    return window ? window->hitTest(window->convertFromScreen(screenPoint)) : nullptr;
}

bool InputDriver::isHittable(const View& view) { return view.window() && reaches(view, wouldHit(view)); }

void InputDriver::dragScreen(const std::vector<Point>& path) {
    if (path.empty()) return;
    if (Keyboard& keyboard = Keyboard::shared(); keyboard.touchDown(path.front())) {
        keyboard.touchUp(path.back());
        return;
    }
    auto window = Application::shared().windowForTouch(path.front());
    if (!window) return;
    window->touchDown(window->convertFromScreen(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) window->touchMove(window->convertFromScreen(path[i]));
    window->touchUp(window->convertFromScreen(path.back()));
}

void InputDriver::drag(const View& view, const std::vector<Point>& path) {
    std::vector<Point> onScreen;
    onScreen.reserve(path.size());
    for (const Point& p : path) onScreen.push_back(toScreen(view, p));
    dragScreen(onScreen);
}

namespace {

// Why a tap meant for the field landed on `hit` instead.
std::string coveredBy(const View& hit, Point screenPoint) {
    const std::string at = " at " + pointText(screenPoint);
    for (const View* v = &hit; v; v = v->superview()) {
        if (auto* bar = dynamic_cast<const NavigationBar*>(v))
            return std::string("the text field lies under a ") + (bar->isTranslucent() ? "translucent " : "") +
                   "navigation bar, which takes the tap" + at +
                   (bar->isTranslucent() ? "; a screen's view reaches under a translucent bar, so lay the field "
                                           "out below the bar or make the bar opaque"
                                         : "");
        if (auto* bar = dynamic_cast<const TabBar*>(v))
            return std::string("the text field lies under a ") + (bar->isTranslucent() ? "translucent " : "") +
                   "tab bar, which takes the tap" + at;
    }
    return "another view covers the text field and takes the tap" + at;
}

bool hiddenOnTheWay(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0) return true;
    return false;
}

// A field takes the keyboard the way a person gives it: by a tap on it.
bool focus(TextField& field) {
    failure.clear();
    if (field.isFirstResponder()) return true;
    if (!field.window()) return fail("the text field is in no window");
    if (hiddenOnTheWay(field)) return fail("the text field (or a view that holds it) is hidden");
    if (!field.isEnabled()) return fail("the text field is disabled");
    const Point screenPoint = InputDriver::toScreen(field, tapPoint(field));
    auto hit = InputDriver::tapScreen(screenPoint);
    if (field.isFirstResponder()) return true;
    if (!hit) return fail("no window takes a touch at " + pointText(screenPoint));
    if (!hit->isDescendantOf(field)) return fail(coveredBy(*hit, screenPoint));
    return fail("the text field did not take the keyboard (its delegate refused to begin editing)");
}

} // namespace

const std::string& InputDriver::lastFailure() { return failure; }

std::vector<std::string> InputDriver::editMenu(const TextField& field) {
    static constexpr std::pair<EditAction, const char*> menu[] = {
        {EditAction::cut, "cut"},       {EditAction::copy, "copy"},          {EditAction::paste, "paste"},
        {EditAction::select, "select"}, {EditAction::selectAll, "selectAll"}};
    std::vector<std::string> offered;
    for (const auto& [action, name] : menu)
        if (field.canPerformAction(action)) offered.emplace_back(name);
    return offered;
}

bool InputDriver::typeText(TextField& field, const std::string& text) {
    if (!focus(field)) return false;
    for (std::string_view character : Utf8::codePoints(text)) field.insertText(std::string(character));
    return true;
}

bool InputDriver::clearText(TextField& field) {
    if (!focus(field)) return false;
    while (!field.text().empty())
        if (!field.deleteBackward()) return fail("the text field's delegate refused a deletion");
    return true;
}

bool InputDriver::paste(TextField& field, const std::string& text) {
    if (!focus(field)) return false;
    Pasteboard::general().setString(text);
    if (!field.canPerformAction(EditAction::paste)) return fail("the text field's edit menu offers no paste");
    return field.paste() || fail("the text field's delegate refused the pasted text");
}

bool InputDriver::pressReturn(TextField& field) { return field.isFirstResponder() && field.pressReturn(); }

bool InputDriver::tapClearButton(TextField& field) { return field.pressClearButton(); }

bool InputDriver::pressAlertButton(std::int64_t index) {
    auto alert = AlertView::frontAlert();
    if (!alert) return false;
    auto button = alert->buttonAtIndex(index);
    return button && tap(*button);
}

} // namespace ui
