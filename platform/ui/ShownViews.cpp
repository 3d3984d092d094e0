/*
 * Answers what a person can see of the view trees: isShown tests one view, frontMost and eachShown
 * walk a tree and skip subtrees that do not show, and onScreen turns a view's bounds into screen
 * points through its window. overlaysOver combines these over every window of the application to
 * collect the overlay rectangles that meet a view's place.
 */
#include "platform/ui/ShownViews.h"

#include "platform/ui/AlertBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// Every view of the tree that shows, parents before their subviews.
void eachShown(const View& view, const std::function<void(const View&)>& visit) {
    // A view that does not show hides all of its subviews, whatever their own settings.
    if (!ShownViews::isShown(view)) return;
    visit(view);
    for (const auto& child : view.subviews()) eachShown(*child, visit);
}

} // namespace

// The 0.01 threshold treats a view at alpha 0.005 as not shown.
bool ShownViews::isShown(const View& view) { return !view.isHidden() && view.alpha() > 0.01; }

View* ShownViews::frontMost(View& root, const std::function<bool(View&)>& match) {
    if (!isShown(root)) return nullptr;
    const auto& children = root.subviews();
    // Subviews are tried from last to first, so the one drawn on top wins, and a matching subview
    // beats its matching parent.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (View* found = frontMost(**it, match)) return found;
    return match(root) ? &root : nullptr;
}

Rect ShownViews::onScreen(const View& view) {
    const Window* window = view.window();
    if (!window) return {};
    // A null target view converts to window coordinates.
    const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
    return {window->convertToScreen(inWindow.origin), inWindow.size};
}

std::vector<Rect> ShownViews::overlaysOver(const View& view) {
    const Window* own = view.window();
    if (!own) return {};
    const Rect place = onScreen(view);
    std::vector<Rect> found;
    const auto add = [&](const Rect& rect) {
        if (rect.intersects(place)) found.push_back(rect);
    };
    // Windows come in the application's order; a window counts as in front only once the view's
    // own window has been passed. front is read before inFront is updated, so the own window is
    // never in front.
    bool inFront = false;
    for (const auto& window : Application::shared().windows()) {
        const bool front = inFront;
        inFront = inFront || window.get() == own;
        bool panel = false;
        eachShown(*window, [&](const View& shown) {
            // A HUD adds only its box, not the whole HUD view.
            if (const auto* hud = dynamic_cast<const ProgressHud*>(&shown); hud && hud->isShown()) {
                add(onScreen(*hud->box()));
            } else if (dynamic_cast<const Toast*>(&shown)) {
                add(onScreen(shown));
            } else if (front && dynamic_cast<const AlertBox*>(&shown)) {
                add(onScreen(shown));
                panel = true;
            }
        });
        // A shown front window without a panel adds its whole frame.
        if (front && !panel && isShown(*window)) add(onScreen(*window));
    }
    // The keyboard counts whatever the window order.
    if (Keyboard::shared().isVisible()) add(Keyboard::shared().frame());
    return found;
}

} // namespace ui
