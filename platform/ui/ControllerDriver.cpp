/*
 * Drives the controllers along the paths a finger takes, and reads their state by walking the
 * controller tree. A tap reaches InputDriver only after onScreen has found that the button and
 * each of its superviews are not hidden and that the button is in a window. The back swipe is a
 * drag path laid out over the navigation view's bounds. The readers start at the window's root and
 * follow presented controllers, navigation tops and selected tabs, or recurse through children to
 * find a transition.
 */
#include "platform/ui/ControllerDriver.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Walks up from the view itself, so any hidden ancestor hides it too; with no hidden ancestor it
// still counts only when it has a window.
bool onScreen(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden()) return false;
    return view.window() != nullptr;
}

// A null button, when the bar shows none, fails before any tap is tried.
bool tapButton(const std::shared_ptr<Button>& button) { return button && onScreen(*button) && InputDriver::tap(*button); }

// Depth first: the controller itself, then each child, then what it presents, so a navigation
// controller anywhere below the root counts.
bool transitioning(const std::shared_ptr<ViewController>& controller) {
    if (!controller) return false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(controller); nav && nav->isTransitioning())
        return true;
    for (const auto& child : controller->childViewControllers())
        if (transitioning(child)) return true;
    return transitioning(controller->presentedViewController());
}

} // namespace

bool ControllerDriver::tapBarButtonItem(const BarButtonItem& item) { return tapButton(item.button()); }

bool ControllerDriver::tapBackButton(NavigationController& navigation) {
    return tapButton(navigation.navigationBar()->backButton());
}

bool ControllerDriver::tapTab(TabBarController& tabs, std::size_t index) {
    const auto& buttons = tabs.tabBar()->buttons();
    // An index past the last tab returns false without touching the bar.
    return index < buttons.size() && tapButton(buttons[index]);
}

void ControllerDriver::swipeBack(NavigationController& navigation, double fraction) {
    const auto view = navigation.view();
    const Rect b = view->bounds();
    const double y = b.size.height / 2;
    const double end = b.size.width * fraction;
    // For a 320-point-wide view and fraction 0.75, end is 240: the path starts 2 points from the
    // left edge, steps through 20, 40 … 220 and ends at 240, all at half the height.
    std::vector<Point> path{{2, y}};
    for (double x = 20; x < end; x += 20) path.push_back({x, y});
    path.push_back({end, y});
    InputDriver::drag(*view, path);
}

std::vector<std::shared_ptr<ViewController>> ControllerDriver::navigationStack(const NavigationController& navigation) {
    return navigation.viewControllers();
}

std::vector<std::shared_ptr<ViewController>> ControllerDriver::presentedChain(const Window& window) {
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto c = window.rootViewController(); c; c = c->presentedViewController()) chain.push_back(c);
    return chain;
}

std::shared_ptr<ViewController> ControllerDriver::topMostViewController(const Window& window) {
    const auto chain = presentedChain(window);
    // An empty chain (no root) gives null.
    auto top = chain.empty() ? nullptr : chain.back();
    // Descends until neither a navigation top nor a selected tab is found; a navigation controller
    // with an empty stack is itself the result.
    while (top) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(top); nav && nav->topViewController())
            top = nav->topViewController();
        else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top); tabs && tabs->selectedViewController())
            top = tabs->selectedViewController();
        else
            break;
    }
    return top;
}

bool ControllerDriver::isTabBarVisible(TabBarController& tabs) {
    const auto bar = tabs.tabBar();
    return bar && onScreen(*bar);
}

bool ControllerDriver::isTransitioning(const Window& window) { return transitioning(window.rootViewController()); }

} // namespace ui
