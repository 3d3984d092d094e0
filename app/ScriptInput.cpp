#include "app/ScriptInput.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewInspector.h"
#include "platform/ui/Window.h"
#include "shell/access/QVGestureView.h"

#include <algorithm>
#include <vector>

namespace {

// A button by its title; labels and fields by what the inspector reads off
// them (a secure field by its dots, not by the secret typed into it).
bool shows(const ui::View& view, const std::string& text) {
    if (text.empty()) return false;
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle() == text;
    return ui::ViewInspector::shownText(view) == text;
}

bool isOnScreen(const ui::View& view) { return ScriptInput::onScreen(view).size.width > 0; }

// Depth first, front-most first: the last subview is drawn on top.
template <class Match>
std::shared_ptr<ui::View> frontMost(const std::shared_ptr<ui::View>& view, const Match& match) {
    if (!view || !ui::ViewInspector::isShown(*view)) return nullptr;
    const auto children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto found = frontMost(*it, match)) return found;
    return match(*view) ? view : nullptr;
}

template <class Match>
std::shared_ptr<ui::View> onAnyWindow(const Match& match) {
    const auto windows = ui::Application::shared().windows();
    // Laid out as they would be painted (headless, nothing paints them).
    for (const auto& window : windows) window->layoutIfNeeded();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto found = frontMost(*it, match)) return found;
    return nullptr;
}

} // namespace

std::shared_ptr<ui::View> ScriptInput::findText(const std::string& text) {
    // What a person would tap for it: a button, then a field, then a label.
    if (auto button = onAnyWindow([&](const ui::View& view) {
            return dynamic_cast<const ui::Button*>(&view) && shows(view, text) && isOnScreen(view);
        }))
        return button;
    if (auto field = onAnyWindow([&](const ui::View& view) {
            return dynamic_cast<const ui::TextField*>(&view) && shows(view, text) && isOnScreen(view);
        }))
        return field;
    return onAnyWindow([&](const ui::View& view) { return shows(view, text) && isOnScreen(view); });
}

std::shared_ptr<ui::View> ScriptInput::patternGrid() {
    return onAnyWindow([](const ui::View& view) { return dynamic_cast<const QVGestureView*>(&view) && isOnScreen(view); });
}

ui::Rect ScriptInput::onScreen(const ui::View& view) {
    const ui::Point origin = ui::InputDriver::toScreen(view, {0, 0});
    const ui::Rect screen = ui::Screen::main().bounds();
    const double left = std::max(origin.x, screen.origin.x), top = std::max(origin.y, screen.origin.y);
    const double right = std::min(origin.x + view.bounds().size.width, screen.origin.x + screen.size.width);
    const double bottom = std::min(origin.y + view.bounds().size.height, screen.origin.y + screen.size.height);
    if (right <= left || bottom <= top) return {};
    return {{left, top}, {right - left, bottom - top}};
}

std::string ScriptInput::tapText(const std::string& text) {
    const auto view = findText(text);
    if (!view) return "no \"" + text + "\" on screen";
    // The centre of its visible part; the touch goes to what is under it
    // (the button whose title it is, the row it is in).
    const ui::Rect rect = onScreen(*view);
    return tap({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
}

std::string ScriptInput::tap(ui::Point screenPoint) {
    return ui::InputDriver::tapScreen(screenPoint) ? std::string() : "nothing under the point";
}

std::string ScriptInput::drag(ui::Point from, ui::Point to) {
    // A finger moves in small steps, as the screen reports it.
    constexpr int steps = 12;
    std::vector<ui::Point> path;
    for (int i = 0; i <= steps; ++i)
        path.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    ui::InputDriver::dragScreen(path);
    return {};
}

std::string ScriptInput::type(const std::string& text) {
    auto field = std::dynamic_pointer_cast<ui::TextField>(ui::Responder::currentFirstResponder());
    if (!field || !field->isEditing()) return "no field is being edited";
    return ui::InputDriver::clearText(*field) && ui::InputDriver::typeText(*field, text)
               ? std::string()
               : ui::InputDriver::lastFailure();
}

std::string ScriptInput::drawPattern(const std::string& tiles) {
    const auto grid = std::dynamic_pointer_cast<QVGestureView>(patternGrid());
    if (!grid) return "no pattern grid on screen";
    std::vector<ui::Point> path;
    for (const char digit : tiles) {
        if (digit < '1' || digit > '9' || grid->tiles().size() < 9) return std::string("not a tile: ") + digit;
        const ui::Rect frame = grid->tiles()[static_cast<std::size_t>(digit - '1')]->frame();
        const ui::Point centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
        // The finger passes on its way from one tile to the next.
        constexpr int steps = 4;
        for (int i = 1; !path.empty() && i < steps; ++i) {
            const ui::Point last = path.back();
            path.push_back({last.x + (centre.x - last.x) / (steps - i + 1), last.y + (centre.y - last.y) / (steps - i + 1)});
        }
        path.push_back(centre);
    }
    if (path.empty()) return "no tiles";
    ui::InputDriver::drag(*grid, path);
    return {};
}
