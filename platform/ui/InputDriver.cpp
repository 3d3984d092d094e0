#include "platform/ui/InputDriver.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"

namespace ui {

Point InputDriver::toScreen(const View& view, Point point) {
    // Where the view is depends on the layouts still pending.
    if (Window* window = view.window()) window->layoutIfNeeded();
    const Point inWindow = view.convertPointTo(point, nullptr);
    const Window* window = view.window();
    if (!window) return inWindow;
    const Rect f = window->frame();
    return {inWindow.x + f.origin.x - window->bounds().origin.x, inWindow.y + f.origin.y - window->bounds().origin.y};
}

std::shared_ptr<View> InputDriver::tapScreen(Point screenPoint) {
    auto window = Application::shared().windowForTouch(screenPoint);
    if (!window) return nullptr;
    const Point p = window->convertFromScreen(screenPoint);
    auto hit = window->hitTest(p);
    window->touchDown(p);
    window->touchUp(p);
    return hit;
}

bool InputDriver::tapAt(const View& view, Point point) {
    auto hit = tapScreen(toScreen(view, point));
    return hit && hit->isDescendantOf(view);
}

bool InputDriver::tap(const View& view) {
    const Rect visible = view.bounds();
    if (Window* window = view.window()) {
        window->layoutIfNeeded();
        // The centre of the part of the view that lies inside its window.
        const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
        const Rect wb = window->bounds();
        const double x0 = std::max(inWindow.minX(), wb.minX()), x1 = std::min(inWindow.maxX(), wb.maxX());
        const double y0 = std::max(inWindow.minY(), wb.minY()), y1 = std::min(inWindow.maxY(), wb.maxY());
        if (x0 < x1 && y0 < y1) {
            const Point centre = view.convertPointFrom({(x0 + x1) / 2, (y0 + y1) / 2}, nullptr);
            return tapAt(view, centre);
        }
    }
    return tapAt(view, visible.center());
}

void InputDriver::dragScreen(const std::vector<Point>& path) {
    if (path.empty()) return;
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

// A field takes the keyboard the way a person gives it: by a tap on it.
bool focus(TextField& field) {
    if (field.isFirstResponder()) return true;
    InputDriver::tap(field);
    return field.isFirstResponder();
}

} // namespace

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
        if (!field.deleteBackward()) return false; // the delegate refused
    return true;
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
