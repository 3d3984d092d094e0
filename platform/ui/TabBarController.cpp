/*
 * Holds a list of child view controllers and shows the selected one's view inside a container,
 * with a tab bar along the bottom whose items and selection follow the children.
 * setViewControllers and select are the two paths that change the children or the selection. Each
 * updates the bar, then swaps child views in the container through showSelectedView, and sends
 * appearance callbacks that depend on the controller's own appearance state. Until loadView builds
 * the container and the bar, these paths only update children_ and selected_. The bar's tap
 * handler and the container's layout callback hold the controller weakly and call userTapped and
 * layoutContent.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"

#include <algorithm>

namespace ui {

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() {
    if (tabBar_) tabBar_->setItems({}); // the items die with the children
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    // Gives null when nothing is selected or when the stored index no longer falls inside the
    // children.
    return selected_ && *selected_ < children_.size() ? children_[*selected_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    auto selected = selectedViewController();
    if (!selected || !container_) return {};
    auto view = selected->viewIfLoaded();
    // Only the selected child takes part in forwarded appearance, and only while its view actually
    // sits in the container; before loadView, or after that view was removed, the list is empty.
    if (!view || view->superview() != container_.get()) return {};
    return {selected};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    auto previous = selectedViewController();
    const bool onScreen = appearance() == Appearance::appeared;
    std::vector<std::shared_ptr<ViewController>> tabs;
    // Drops null entries, the controller itself and repeats, keeping first occurrences in order,
    // so {A, null, B, A} becomes {A, B}.
    for (auto& c : controllers)
        if (c && c.get() != this && std::find(tabs.begin(), tabs.end(), c) == tabs.end()) tabs.push_back(c);

    // Walks a copy so the loop does not depend on children_ staying unchanged while each leaving
    // child is detached.
    const auto old = children_;
    for (const auto& c : old) {
        if (std::find(tabs.begin(), tabs.end(), c) != tabs.end()) continue;
        // A leaving child that is on screen gets a non-animated disappearance around the removal
        // of its view; other leaving children only lose their view and their parent.
        if (c == previous && onScreen) c->beginAppearanceTransition(false, false);
        if (auto v = c->viewIfLoaded(); v && container_ && v->superview() == container_.get()) v->removeFromSuperview();
        if (c == previous && onScreen) c->endAppearanceTransition();
        c->willMoveToParentViewController(nullptr);
        c->removeFromParentViewController();
    }
    for (const auto& c : tabs) {
        // Children that are already attached are left as they are, so a tab kept across calls gets
        // no second add or move callback.
        if (c->parent_ == this) continue;
        addChildViewController(c);
        c->didMoveToParentViewController(this);
    }
    children_ = tabs;

    // The old selection keeps its controller at that controller's new index, or else falls back to
    // the first tab, or to nothing when the list is empty; old {A, B, C} with C selected and new
    // {C, A} gives index 0.
    auto it = std::find(children_.begin(), children_.end(), previous);
    if (it != children_.end())
        selected_ = static_cast<std::size_t>(it - children_.begin());
    else
        selected_ = children_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    if (tabBar_) {
        std::vector<TabBarItem*> items;
        for (const auto& c : children_) items.push_back(&c->tabBarItem());
        tabBar_->setItems(std::move(items));
        tabBar_->setSelectedIndex(selected_);
    }
    auto current = selectedViewController();
    // With no view loaded, no tabs, or the same controller still selected, no view is swapped and
    // no appearance is sent.
    if (!container_ || !current || current == previous) return;
    showSelectedView();
    const Appearance state = appearance();
    // On screen the new child appears at once; while the controller is itself appearing, the child
    // only begins appearing, with the controller's own animated flag.
    if (state == Appearance::appeared) {
        current->beginAppearanceTransition(true, false);
        current->endAppearanceTransition();
    } else if (state == Appearance::appearing) {
        current->beginAppearanceTransition(true, appearanceAnimated_);
    }
}

void TabBarController::setSelectedIndex(std::size_t index) {
    // An out-of-range index is ignored rather than clamped.
    if (index >= children_.size()) return;
    select(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    auto it = std::find(children_.begin(), children_.end(), controller);
    if (it != children_.end()) select(static_cast<std::size_t>(it - children_.begin()));
}

void TabBarController::select(std::size_t index) {
    // Selecting the current index does nothing, so no appearance callbacks run for a repeat.
    if (selected_ == index) return;
    // Holds a strong reference to the controller for the rest of the call, because the appearance
    // callbacks below run outside code.
    auto self = sharedSelf();
    auto from = selectedViewController();
    auto to = children_[index];
    selected_ = index;
    if (tabBar_) tabBar_->setSelectedIndex(selected_);
    // Without a loaded view only the index and the bar change; loadView shows the selected view
    // later.
    if (!container_) return;
    const Appearance state = appearance();
    const bool onScreen = state == Appearance::appeared;
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    } else if (state == Appearance::appearing) {
        if (from) {
            from->beginAppearanceTransition(false, false);
            from->endAppearanceTransition();
        }
    }
    if (from)
        if (auto v = from->viewIfLoaded(); v && v->superview() == container_.get()) v->removeFromSuperview();
    showSelectedView();
    if (onScreen) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    } else if (state == Appearance::appearing) {
        to->beginAppearanceTransition(true, appearanceAnimated_);
    }
    // Runs after the swap because the bar's visibility depends on the newly selected tab.
    updateTabBarVisibility();
}

void TabBarController::userTapped(std::size_t index) {
    if (index >= children_.size()) return;
    auto self = sharedSelf();
    auto controller = children_[index];
    // The tapped controller is taken before select, and the delegate is read again afterwards,
    // since the callbacks in between can release it.
    auto d = delegate();
    if (d && !d->tabBarControllerShouldSelect(*this, *controller)) return;
    select(index);
    if ((d = delegate())) d->tabBarControllerDidSelect(*this, *controller);
}

// The view --------------------------------------------------------------------------------

void TabBarController::loadView() {
    // The initial frames come from the main screen; layoutContent sets them again from the
    // container's bounds whenever the container lays out.
    const Rect bounds = Screen::main().bounds();
    container_ = std::make_shared<ContainerView>(bounds);
    tabBar_ = std::make_shared<TabBar>();
    tabBar_->setFrame({0, bounds.size.height - TabBar::height, bounds.size.width, TabBar::height});
    container_->addSubview(tabBar_);
    // The bar and the container capture the controller weakly, so the views it owns do not keep it
    // alive.
    std::weak_ptr<TabBarController> weak = std::static_pointer_cast<TabBarController>(sharedSelf());
    tabBar_->setTapHandler([weak](std::size_t index) {
        if (auto tabs = weak.lock()) tabs->userTapped(index);
    });
    container_->setLayout([weak] {
        if (auto tabs = weak.lock()) tabs->layoutContent();
    });
    // The children may have been set before the view existed, so the bar gets its items here.
    std::vector<TabBarItem*> items;
    for (const auto& c : children_) items.push_back(&c->tabBarItem());
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedIndex(selected_);
    setView(container_);
    showSelectedView();
    updateTabBarVisibility();
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    loadViewIfNeeded();
    return tabBar_;
}

Rect TabBarController::contentFrame(const ViewController& controller) const {
    const Rect b = container_->bounds();
    // A child extends under the bar only when it asks for the bottom edge and the bar is
    // translucent; in a 320×568 container with an opaque, shown bar, the content is 320×519.
    const bool underBar = (controller.edgesForExtendedLayout() & rectEdgeBottom) && tabBar_->isTranslucent();
    const double bottom = tabBar_->isHidden() || underBar ? 0 : TabBar::height;
    return {0, 0, b.size.width, b.size.height - bottom};
}

void TabBarController::showSelectedView() {
    auto selected = selectedViewController();
    if (!container_ || !selected) return;
    auto view = selected->view();
    view->setFrame(contentFrame(*selected));
    // Inserted at index 0 so that the child's view stays beneath the bar.
    if (view->superview() != container_.get()) container_->insertSubview(view, 0);
}

void TabBarController::layoutContent() {
    const Rect b = container_->bounds();
    tabBar_->setFrame({0, b.size.height - TabBar::height, b.size.width, TabBar::height});
    if (auto selected = selectedViewController())
        if (auto view = selected->viewIfLoaded(); view && view->superview() == container_.get())
            view->setFrame(contentFrame(*selected));
}

void TabBarController::updateTabBarVisibility() {
    if (!tabBar_) return;
    bool hidden = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        // The first controller of the stack is skipped, so only pushed screens can hide the bar,
        // and an empty stack never does.
        hidden = std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                             [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
    }
    // Content frames are laid out again only when the visibility actually flips.
    if (hidden == tabBar_->isHidden()) return;
    tabBar_->setHidden(hidden);
    layoutContent();
}

} // namespace ui
