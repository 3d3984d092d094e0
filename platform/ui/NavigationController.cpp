/*
 * Manages a stack of child controllers whose top view sits in a container beneath a navigation
 * bar. Push, pop and setViewControllers first finish any running transition and cancel an
 * interactive pop, then change children_ and hand over to transition. transition chooses between a
 * plain swap when off screen, joining this controller's own appearance, or a slide whose finishing
 * step waits in pendingFinish_ for a timer or for the next stack change. Controllers taken off the
 * stack wait in leaving_ until release detaches them after their transition. The edge pan drives
 * an interactive pop that endInteractivePop either commits or undoes.
 */
#include "platform/ui/NavigationController.h"

#include "platform/base/PlatformLog.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>
#include <chrono>

namespace ui {
namespace {

base::Duration seconds(double s) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(s));
}

Rect shifted(Rect r, double dx) {
    r.origin.x += dx;
    return r;
}

} // namespace

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) attach(root);
}

NavigationController::~NavigationController() {
    // Controllers still leaving have their parent pointer cleared, so none of them keeps pointing
    // at this controller once it is gone.
    for (const auto& controller : leaving_) controller->parent_ = nullptr;
}

void NavigationController::attach(const std::shared_ptr<ViewController>& controller) {
    addChildViewController(controller);
    controller->didMoveToParentViewController(this);
}

void NavigationController::release(const std::vector<std::shared_ptr<ViewController>>& removed) {
    for (const auto& controller : removed) {
        // Every controller is taken out of leaving_. One whose parent_ is no longer this has been
        // taken over by another parent and is not notified again.
        std::erase(leaving_, controller);
        if (controller->parent_ != this) continue;
        controller->parent_ = nullptr;
        controller->didMoveToParentViewController(nullptr);
    }
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return children_.empty() ? nullptr : children_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

// Only the top controller follows this controller's own appearance callbacks, and only while its
// view is actually inside the container.
std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    auto top = topViewController();
    if (!top || !container_) return {};
    auto view = top->viewIfLoaded();
    if (!view || view->superview() != container_.get()) return {};
    return {top};
}

// The view ------------------------------------------------------------------------------

void NavigationController::loadView() {
    const Rect bounds = Screen::main().bounds();
    // A full-screen container; the bar sits just below the status bar.
    container_ = std::make_shared<ContainerView>(bounds);
    bar_ = std::make_shared<NavigationBar>();
    bar_->setFrame({0, statusBarHeight, bounds.size.width, NavigationBar::height});
    bar_->setHidden(barHidden_);
    container_->addSubview(bar_);

    // The closures capture a weak pointer so that the bar, the gesture and the container do not
    // keep this controller alive.
    auto self = std::static_pointer_cast<NavigationController>(sharedSelf());
    std::weak_ptr<NavigationController> weak = self;
    bar_->setBackAction([weak] {
        if (auto navigation = weak.lock()) navigation->popViewController(true);
    });
    popGesture_ = std::make_shared<ScreenEdgePanGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        if (auto navigation = weak.lock()) navigation->handlePopGesture(recognizer);
    });
    // As delegate, gestureRecognizerShouldBegin refuses the pan when there is nothing to pop.
    popGesture_->setDelegate(std::weak_ptr<GestureRecognizerDelegate>(self));
    container_->addGestureRecognizer(popGesture_);
    container_->setLayout([weak] {
        if (auto navigation = weak.lock()) navigation->layoutContent();
    });
    setView(container_);

    // Children pushed before the view loaded were only stacked; the top one's view is put in place
    // now.
    if (auto top = topViewController()) placeView(top);
    updateBars();
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    loadViewIfNeeded();
    return bar_;
}

std::shared_ptr<ScreenEdgePanGestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
    loadViewIfNeeded();
    return popGesture_;
}

Rect NavigationController::contentFrame(const ViewController& controller) const {
    const Rect b = container_ ? container_->bounds() : Screen::main().bounds();
    // Content goes under the bar only when the controller extends its top edge and the bar is
    // translucent, or when the bar is hidden. Otherwise it starts statusBarHeight + 44 points
    // down, and its height shrinks by the same amount.
    const bool underBar = (controller.edgesForExtendedLayout() & rectEdgeTop) && bar_ && bar_->isTranslucent();
    const double top = barHidden_ || underBar ? 0 : statusBarHeight + NavigationBar::height;
    return {0, top, b.size.width, b.size.height - top};
}

void NavigationController::placeView(const std::shared_ptr<ViewController>& controller, const View* above) {
    if (!container_) return;
    auto view = controller->view();
    view->setFrame(contentFrame(*controller));
    const auto& subviews = container_->subviews();
    // Views are inserted just below the bar, or below `above` when given, so the bar draws over
    // the content.
    const View* before = above ? above : bar_.get();
    auto at = std::find_if(subviews.begin(), subviews.end(), [&](const auto& v) { return v.get() == before; });
    container_->insertSubview(view, static_cast<std::size_t>(at - subviews.begin()));
}

void NavigationController::layoutContent() {
    if (!container_) return;
    const Rect b = container_->bounds();
    if (!barHidden_) bar_->setFrame({0, statusBarHeight, b.size.width, NavigationBar::height});
    for (const auto& controller : children_) {
        // Views moving with the pan gesture are skipped so that layout does not snap them back in
        // the middle of a swipe.
        if (interactive_.active && (controller == interactive_.from || controller == interactive_.to)) continue;
        auto view = controller->viewIfLoaded();
        if (view && view->superview() == container_.get()) view->setFrame(contentFrame(*controller));
    }
}

void NavigationController::updateBars() {
    if (bar_) {
        const std::size_t n = children_.size();
        // The controller beneath the top one, if there is one, names the back button.
        bar_->showItems(topViewController(), n >= 2 ? children_[n - 2] : nullptr);
    }
    if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Nothing happens when the bar is already in the requested state.
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    // Before the view loads, only the flag is stored; loadView reads it.
    if (!container_) return;
    const double width = container_->bounds().size.width;
    const Rect shown{0, statusBarHeight, width, NavigationBar::height};
    const Rect gone{0, -NavigationBar::height, width, NavigationBar::height};
    if (!animated) {
        bar_->setFrame(shown);
        bar_->setHidden(hidden);
        layoutContent();
        return;
    }
    // Showing with animation: the bar starts just above the top edge, becomes visible, then slides
    // into place.
    if (!hidden) {
        bar_->setFrame(gone);
        bar_->setHidden(false);
    }
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedSelf());
    View::animate(
        barHideDuration,
        [this, hidden, shown, gone] {
            bar_->setFrame(hidden ? gone : shown);
            layoutContent();
        },
        [weak, shown](bool) {
            // The hide is completed only if the bar is still meant to be hidden when the animation
            // ends, since a show requested in between leaves it visible. The frame goes back to
            // shown so that a later show without animation finds it in place.
            auto navigation = weak.lock();
            if (!navigation || !navigation->barHidden_) return;
            navigation->bar_->setHidden(true);
            navigation->bar_->setFrame(shown);
        });
}

// The stack ---------------------------------------------------------------------------------

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated,
                                              Completion completion) {
    if (!controller) return;
    // A controller that has a parent, is presented by another, or is this controller itself is
    // refused with a warning.
    if (controller->parent_ || controller->presenting_.lock() || controller.get() == this) {
        base::PlatformLog::warning("Pushing " + controller->typeName() + ", which is already in a hierarchy, onto " +
                                   typeName() + " is not supported");
        return;
    }
    // A running slide is finished first, so its completion runs before the stack changes again.
    finishRunningTransition();
    if (interactive_.active) endInteractivePop(false);
    auto from = topViewController();
    attach(controller);
    transition(from, controller, animated, true, {}, std::move(completion));
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated, Completion completion) {
    finishRunningTransition();
    // The root is never popped; with fewer than two children nothing happens.
    if (children_.size() < 2) return nullptr;
    auto popped = popToViewController(children_[children_.size() - 2], animated, std::move(completion));
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated,
                                                                                           Completion completion) {
    finishRunningTransition();
    if (children_.empty()) return {};
    return popToViewController(children_.front(), animated, std::move(completion));
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated, Completion completion) {
    finishRunningTransition();
    if (interactive_.active) endInteractivePop(false);
    auto it = std::find(children_.begin(), children_.end(), controller);
    if (it == children_.end()) {
        base::PlatformLog::warning("Popping " + typeName() + " to a controller that is not on its stack");
        return {};
    }
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, children_.end());
    if (removed.empty()) return {};
    auto from = children_.back();
    // popToRootViewController passes children_.front(), which the erase below destroys.
    auto keep = controller; // the caller's reference may point into the stack
    children_.erase(it + 1, children_.end());
    for (const auto& r : removed) {
        // willMove is sent now, but didMove(nullptr) waits for release after the transition, and
        // leaving_ holds the controllers until then.
        r->willMoveToParentViewController(nullptr);
        leaving_.push_back(r);
    }
    transition(from, keep, animated, false, removed, std::move(completion));
    return removed;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated,
                                              Completion completion) {
    finishRunningTransition();
    if (interactive_.active) endInteractivePop(false);
    std::vector<std::shared_ptr<ViewController>> stack;
    // Nulls, this controller and repeats are dropped; a repeated controller keeps the position
    // where it first appears.
    for (auto& c : controllers)
        if (c && c.get() != this && std::find(stack.begin(), stack.end(), c) == stack.end()) stack.push_back(c);
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (const auto& c : children_)
        if (std::find(stack.begin(), stack.end(), c) == stack.end()) removed.push_back(c);
    std::vector<std::shared_ptr<ViewController>> added;
    for (const auto& c : stack) {
        // Controllers already in this stack get no parent notifications. Controllers held
        // elsewhere are first removed from their old parent.
        if (c->parent_ == this) continue;
        if (c->parent_) c->removeFromParentViewController();
        c->willMoveToParentViewController(this);
        c->parent_ = this;
        added.push_back(c);
    }
    for (const auto& r : removed) {
        r->willMoveToParentViewController(nullptr);
        leaving_.push_back(r);
    }
    children_ = std::move(stack);
    for (const auto& c : added) c->didMoveToParentViewController(this);
    auto to = topViewController();
    // The slide goes forward unless the old top was removed and the new top was already in the
    // stack. Example: [A,B,C] to [A,B] slides back, while [A,B] to [A,D] slides forward because D
    // is new.
    const bool forward = !from || std::find(removed.begin(), removed.end(), from) == removed.end() ||
                         std::find(added.begin(), added.end(), to) != added.end();
    transition(from, to, animated, forward, std::move(removed), std::move(completion));
}

// Transitions ---------------------------------------------------------------------------------

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated, bool forward,
                                      std::vector<std::shared_ptr<ViewController>> removed, Completion completion) {
    auto self = sharedSelf();
    const Appearance state = appearance();
    // Off screen means the view is not loaded, or this controller is disappearing or gone. Then no
    // slide is run, and `to` gets no appearance callbacks.
    const bool offScreen = !container_ || state == Appearance::disappeared || state == Appearance::disappearing;
    if (offScreen || from == to || !to) {
        // Only the stack changes (and the views inside the container).
        if (container_ && from && from != to) {
            // The old top gets disappearance callbacks only while on screen.
            if (!offScreen) from->beginAppearanceTransition(false, false);
            if (auto v = from->viewIfLoaded(); v && v->superview() == container_.get()) v->removeFromSuperview();
            if (!offScreen) from->endAppearanceTransition();
        }
        if (container_ && to) placeView(to);
        updateBars();
        release(removed);
        if (completion) completion();
        return;
    }
    // While this controller is itself appearing, the new top is placed without a slide and begins
    // appearing with appearanceAnimated_; its end call is not made here.
    if (state == Appearance::appearing) {
        // The new top joins this controller's own appearance.
        if (from) {
            from->beginAppearanceTransition(false, false);
            if (auto v = from->viewIfLoaded()) v->removeFromSuperview();
            from->endAppearanceTransition();
        }
        placeView(to);
        to->beginAppearanceTransition(true, appearanceAnimated_);
        updateBars();
        release(removed);
        if (completion) completion();
        return;
    }

    auto fromView = from ? from->viewIfLoaded() : nullptr;
    const bool fromShown = fromView && fromView->superview() == container_.get();
    // A push inserts the new view below the bar, above the old view. A pop inserts it beneath the
    // old view, so the old one slides off over it.
    placeView(to, forward || !fromShown ? nullptr : fromView.get()); // loads the new screen first
    auto toView = to->view();
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    updateBars();

    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(self);
    // The finishing step removes the old view and restores the frame the slide moved it from. It
    // then ends both appearances, releases the removed controllers and calls completion.
    auto finish = [weak, from, to, removed = std::move(removed), completion = std::move(completion)] {
        auto navigation = weak.lock();
        if (!navigation) return;
        if (from) {
            if (auto v = from->viewIfLoaded(); v && v->superview() == navigation->container_.get()) {
                v->removeFromSuperview();
                v->setFrame(navigation->contentFrame(*from));
            }
            from->endAppearanceTransition();
        }
        to->endAppearanceTransition();
        navigation->release(removed);
        if (completion) completion();
    };
    if (!animated) {
        finish();
        return;
    }
    const Rect target = contentFrame(*to);
    const double width = container_->bounds().size.width;
    // Example with width 300: on a push, the new view starts at x 300 and the old one drifts to
    // -100. On a pop, the new view starts at -100 and the old one leaves by +300. A pop with no
    // old view shown has no slide but still waits the duration.
    if (forward) {
        toView->setFrame(shifted(target, width));
        View::animate(transitionDuration, [=] {
            toView->setFrame(target);
            if (fromShown) fromView->setFrame(shifted(fromView->frame(), -width / 3));
        });
    } else if (fromShown) {
        toView->setFrame(shifted(target, -width / 3));
        View::animate(transitionDuration, [=] {
            toView->setFrame(target);
            fromView->setFrame(shifted(fromView->frame(), width));
        });
    }
    // Stored so that a stack change before the timer fires can run it at once through
    // finishRunningTransition.
    pendingFinish_ = std::move(finish);
    transitionEnd_.start(seconds(transitionDuration), [weak] {
        if (auto navigation = weak.lock()) navigation->finishRunningTransition();
    });
}

void NavigationController::finishRunningTransition() {
    if (!pendingFinish_) return;
    // The member is emptied explicitly, since a moved-from std::function is not guaranteed empty.
    // A completion that changes the stack again then finds nothing pending.
    transitionEnd_.cancel();
    auto finish = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    finish();
}

// The pop gesture -------------------------------------------------------------------------------

bool NavigationController::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    (void)recognizer;
    // Only a stack of two or more has something to pop to.
    return children_.size() > 1;
}

void NavigationController::handlePopGesture(GestureRecognizer& recognizer) {
    auto self = sharedSelf();
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    switch (recognizer.state()) {
    case GestureRecognizer::State::began: {
        // Refused while a slide is pending, while another pop is active, or while this controller
        // is not fully on screen.
        if (children_.size() < 2 || pendingFinish_ || interactive_.active || appearance() != Appearance::appeared)
            return;
        auto from = children_.back();
        auto to = children_[children_.size() - 2];
        interactive_ = {true, from, to};
        // The previous screen goes just beneath the current one, so the current one slides away
        // over it.
        placeView(to, from->view().get());
        from->beginAppearanceTransition(false, true);
        to->beginAppearanceTransition(true, true);
        break;
    }
    case GestureRecognizer::State::changed:
        if (interactive_.active) {
            // Only rightward movement shifts the top view; dragging left holds it at 0.
            const double dx = std::max(0.0, pan.translationInView(container_.get()).x);
            interactive_.from->view()->setFrame(shifted(contentFrame(*interactive_.from), dx));
        }
        break;
    case GestureRecognizer::State::ended:
        if (interactive_.active) {
            const double dx = pan.translationInView(container_.get()).x;
            // The pop commits only past half the width. Example: width 320, release at dx 170
            // pops, release at dx 150 restores.
            endInteractivePop(dx > container_->bounds().size.width / 2);
        }
        break;
    case GestureRecognizer::State::cancelled:
        if (interactive_.active) endInteractivePop(false);
        break;
    default:
        break;
    }
}

void NavigationController::endInteractivePop(bool complete) {
    auto from = std::move(interactive_.from);
    auto to = std::move(interactive_.to);
    // Cleared first so that layoutContent and updateBars treat these views normally again.
    interactive_ = {};
    if (complete) {
        // The pop commits here without transition, since the gesture already placed both views.
        std::erase(children_, from);
        from->willMoveToParentViewController(nullptr);
        leaving_.push_back(from);
        if (auto v = from->viewIfLoaded()) {
            v->removeFromSuperview();
            v->setFrame(contentFrame(*from));
        }
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        updateBars();
        release({from});
        return;
    }
    // The swipe went back: the top screen stays.
    to->beginAppearanceTransition(false, true);
    // Both appearances are turned around before ending: the screen beneath begins disappearing and
    // the top one begins appearing again.
    from->beginAppearanceTransition(true, true);
    if (auto v = to->viewIfLoaded()) v->removeFromSuperview();
    from->view()->setFrame(contentFrame(*from));
    to->endAppearanceTransition();
    from->endAppearanceTransition();
}

} // namespace ui
