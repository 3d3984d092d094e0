/*
 * Implements the controller life cycle. view() makes the view lazily, through loadView (a nib or a
 * plain screen-sized view) and then viewDidLoad, and appearance calls pass from a controller to
 * the children whose views lie inside its view. Children are held strongly in children_, with a
 * raw back-pointer in parent_, while a presentation links the top-most ancestor (the context) to
 * the presented controller through presented_ (strong) and presenting_ (weak). Presenting and
 * dismissing run begin and end appearance transitions on both sides, and they either slide
 * full-screen views or hand custom ones to the transitioning delegate's animator.
 * finishPresentation, cancelPresentation or finishDismissal then settle the links and call the
 * completion.
 */
#include "platform/ui/ViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformLog.h"
#include "platform/ui/AnimatedTransitioning.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionContext.h"
#include "platform/ui/TransitioningDelegate.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace ui {
namespace {

// How long the platform's modal slide takes.
constexpr double modalDuration = 0.4;

void warn(const std::string& message) { base::PlatformLog::warning(message); }

} // namespace

ViewController::ViewController() = default;

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

// Only a loaded view has the memory observer and a back-link to this controller, so both are
// undone just then. Children that outlive this controller through other owners lose their parent
// pointer, so it never dangles.
ViewController::~ViewController() {
    if (view_) {
        base::NotificationCenter::defaultCenter().removeObserver(this);
        view_->setViewController({});
    }
    for (const auto& child : children_) child->parent_ = nullptr;
}

// Null when no shared_ptr owns the controller, for example while it is being built or destroyed;
// callers such as view(), presentationContext and performSegue depend on that.
std::shared_ptr<ViewController> ViewController::sharedSelf() const {
    return std::static_pointer_cast<ViewController>(std::const_pointer_cast<base::Object>(weak_from_this().lock()));
}

// Demangles the dynamic type name. The buffer from __cxa_demangle is released with std::free, and
// a failed demangle (status not 0) falls back to the raw mangled name.
std::string ViewController::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// The view ---------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view() {
    // loadingView_ stops recursion: a call made from loadView or a nib while loading returns the
    // still-null view instead of loading again.
    if (view_ || loadingView_) return view_;
    auto self = sharedSelf(); // callbacks may drop the last outside owner
    loadingView_ = true;
    loadView();
    loadingView_ = false;
    // After loading, view() therefore never returns null, since a loadView override that set
    // nothing gets a screen-sized view.
    if (!view_) {
        base::PlatformLog::error(typeName() + " loaded no view; it gets an empty one");
        setView(std::make_shared<View>(Screen::main().bounds()));
    }
    // The observer is registered only with an owning pointer, so a controller not held by a
    // shared_ptr gets no memory warnings; registration comes before viewDidLoad runs.
    if (self)
        base::NotificationCenter::defaultCenter().addObserver(self, Application::didReceiveMemoryWarningNotification,
                                                              &ViewController::onMemoryWarning);
    viewDidLoad();
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // Setting the same view again keeps its link. A replaced view loses its back-link before the
    // new one gains it, so two views never point at this controller through this call.
    if (view_ == view) return;
    if (view_) view_->setViewController({});
    view_ = std::move(view);
    // With no shared owner, the view's controller link is set to null.
    if (view_) view_->setViewController(std::static_pointer_cast<Responder>(sharedSelf()));
}

void ViewController::loadView() {
    // Nib::instantiate gets the controller as owner, so the nib can connect the view itself
    // through setView. Otherwise the first View among the top-level objects is taken, and failing
    // that the error is logged and the plain view below is used.
    if (!nibName_.empty()) {
        const auto objects = Nib::instantiate(nibName_, sharedSelf());
        if (view_) return; // the nib connected it
        for (const auto& object : objects) {
            if (auto view = std::dynamic_pointer_cast<View>(object)) {
                setView(std::move(view));
                return;
            }
        }
        base::PlatformLog::error("The nib '" + nibName_ + "' gave " + typeName() + " no view");
    }
    setView(std::make_shared<View>(Screen::main().bounds()));
}

void ViewController::onMemoryWarning(const base::Notification&) { didReceiveMemoryWarning(); }

// Appearance -------------------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // self keeps the controller alive through the callbacks and child calls below.
    auto self = sharedSelf();
    if (appearing) {
        // A call towards the state already held or being reached is dropped, but a reversal is
        // allowed, so begin(false) on an appearing controller moves it to disappearing. The view
        // is loaded before viewWillAppear so overrides can use it.
        if (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing) return;
        loadViewIfNeeded();
        appearance_ = Appearance::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing) return;
        appearance_ = Appearance::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Children get the same flags after this controller's own callback; a child already in that
    // state ignores the call through its own guard.
    for (const auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto self = sharedSelf();
    // The animated flag comes from the matching begin call, so the did-callbacks see the same
    // value as the will-callbacks.
    const bool animated = appearanceAnimated_;
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        viewDidAppear(animated);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(animated);
    } else {
        // Without a begin in progress nothing happens, and the children are not called either.
        return;
    }
    for (const auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!view_) return shown;
    // A child counts only when its view is loaded, differs from this view and lies inside it;
    // while this view is unloaded the list is empty.
    for (const auto& child : children_)
        if (auto v = child->viewIfLoaded(); v && v.get() != view_.get() && v->isDescendantOf(*view_))
            shown.push_back(child);
    return shown;
}

// Titles -------------------------------------------------------------------------------------

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // The title is copied into both items, so a direct change to either item is overwritten by the
    // next setTitle.
    navigationItem_.setTitle(title_);
    tabBarItem_.setTitle(title_);
}

void ViewController::setEdgesForExtendedLayout(unsigned edges) {
    extendedEdges_ = edges;
    // Only a parent's loaded view is asked to lay out again; with no parent, or a parent whose
    // view is unloaded, only the field changes.
    if (auto parent = parentViewController(); parent && parent->view_) parent->view_->setNeedsLayout();
}

// The hierarchy ---------------------------------------------------------------------------------

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    // Null, self and an existing child are ignored. A child of another parent is first removed
    // there, which sends it didMoveToParentViewController(nullptr). It then gets
    // willMoveToParentViewController(this) before the link is made, and
    // didMoveToParentViewController is not sent here.
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    if (child->parent_) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent) return;
    auto self = sharedSelf(); // the parent may hold the last owner
    // The child leaves the parent's list before the link is cleared and
    // didMoveToParentViewController(nullptr) runs; willMoveToParentViewController is not sent
    // here.
    std::erase_if(parent->children_, [this](const auto& c) { return c.get() == this; });
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The walk starts at the parent, so the nearest matching ancestor wins and the controller
    // itself is never returned; tabBarController walks the same way.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(p)) return navigation;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
    return nullptr;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // When no superview exists, the next responder is the presenter of this controller's top-most
    // ancestor, then the parent; a root with no view in a superview and no presenter yields null.
    if (view_ && view_->superview()) return view_->superview()->sharedSelf();
    if (auto presenting = presentingViewController()) return presenting;
    return parentViewController();
}

// Storyboards -------------------------------------------------------------------------------------

void ViewController::setStoryboard(std::shared_ptr<Storyboard> storyboard, std::string identifier) {
    storyboard_ = std::move(storyboard);
    storyboardIdentifier_ = std::move(identifier);
}

void ViewController::performSegue(const std::string& identifier, const base::ObjectPtr& sender) {
    // Without a shared owner there is no source to give the segue, so that case is logged as a
    // missing segue too.
    auto self = sharedSelf();
    const auto segue = storyboard_ ? storyboard_->segue(storyboardIdentifier_, identifier) : std::nullopt;
    if (!self || !segue) {
        base::PlatformLog::error(typeName() + " has no segue with identifier '" + identifier + "'");
        return;
    }
    auto destination = storyboard_->instantiateViewController(segue->destination);
    if (!destination) return; // logged by the storyboard
    StoryboardSegue storyboardSegue(identifier, self, std::move(destination), segue->kind);
    prepareForSegue(storyboardSegue, sender);
    storyboardSegue.perform();
}

// Modal presentation ------------------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::presentationContext() const {
    // Climbs parent links to the root. It starts from null without a shared owner, so such a
    // controller can neither present nor dismiss.
    auto context = sharedSelf();
    while (context)
        if (auto parent = context->parentViewController())
            context = std::move(parent);
        else
            break;
    return context;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // Uses the raw parent_ links, so it works without a shared owner. presentViewController sets
    // presented_ and presenting_ only on controllers without a parent.
    const ViewController* context = this;
    while (context->parent_) context = context->parent_;
    return context->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    const ViewController* context = this;
    while (context->parent_) context = context->parent_;
    return context->presenting_.lock();
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           Completion completion) {
    // A controller without a shared owner has no context, and the call returns silently without
    // the completion.
    auto context = presentationContext();
    if (!controller || !context) return;
    if (context->presented_) {
        warn("Attempt to present " + controller->typeName() + " on " + typeName() + " which is already presenting " +
             context->presented_->typeName());
        return;
    }
    // A controller that has a parent, is presented, presents something or is the context itself is
    // refused.
    if (controller->parentViewController() || controller->presenting_.lock() || controller->presented_ ||
        controller == context) {
        warn("Attempt to present " + controller->typeName() + " on " + typeName() +
             ", which is already in the controller hierarchy");
        return;
    }
    // A presented context stands in the window through presentationView_ (its container when
    // custom), so that view, not view_, tells whether it is on screen.
    const auto& contextView = context->presentationView_ ? context->presentationView_ : context->view_;
    Window* window = contextView ? contextView->window() : nullptr;
    if (!window) {
        warn("Attempt to present " + controller->typeName() + " on " + typeName() +
             " whose view is not in the window hierarchy");
        return;
    }

    // The context owns the presented controller, and the back-link is weak. beingPresented_ stays
    // true until finishPresentation, and dismissPresented refuses while it is set.
    context->presented_ = controller;
    controller->presenting_ = context;
    controller->beingPresented_ = true;
    // Since view() always ends with a view, view_ is set from here on.
    controller->loadViewIfNeeded();
    const Rect bounds = window->bounds();
    const bool fullScreen = controller->presentationStyle_ == ModalPresentationStyle::fullScreen;

    // Full screen: the presented view itself is the presentation view, added to the window at its
    // bounds. The context starts disappearing and the controller starts appearing.
    if (fullScreen) {
        auto view = controller->view_;
        controller->presentationView_ = view;
        view->setFrame(bounds);
        window->addSubview(view);
        context->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
        if (!animated) {
            controller->finishPresentation(true, std::move(completion));
            return;
        }
        // The view starts with its top at bounds.maxY() and slides up to the bounds over
        // modalDuration. The callback holds the controller weakly, so if the controller is
        // destroyed first, the presentation never finishes and the completion is dropped.
        view->setFrame({bounds.origin.x, bounds.maxY(), bounds.size.width, bounds.size.height});
        std::weak_ptr<ViewController> weak = controller;
        View::animate(modalDuration, [view, bounds] { view->setFrame(bounds); },
                      [weak, completion = std::move(completion)](bool) mutable {
                          if (auto presented = weak.lock()) presented->finishPresentation(true, std::move(completion));
                      });
        return;
    }

    // Custom: the view goes into a new window-sized container, and the context gets no appearance
    // calls and stays on screen.
    auto container = std::make_shared<View>(bounds);
    controller->presentationView_ = container;
    window->addSubview(container);
    controller->beginAppearanceTransition(true, animated);
    std::shared_ptr<AnimatedTransitioning> animator;
    // An animator is requested only for animated transitions. The delegate receives the presented
    // controller, the context as presenter and this controller as source.
    if (auto delegate = controller->transitioningDelegate(); delegate && animated)
        animator = delegate->animationControllerForPresented(controller, context, sharedSelf());
    std::weak_ptr<ViewController> weak = controller;
    auto transition = std::make_shared<TransitionContext>(
        container, context, controller, animated,
        [weak, animated, completion = std::move(completion)](bool didComplete) mutable {
            auto presented = weak.lock();
            if (!presented) return;
            if (didComplete)
                presented->finishPresentation(false, std::move(completion));
            else
                presented->cancelPresentation(animated);
        });
    if (animator) {
        animator->animateTransition(transition);
        return;
    }
    // Without an animator the view fills the container and the transition is completed at once.
    controller->view_->setFrame(container->bounds());
    container->addSubview(controller->view_);
    transition->completeTransition(true);
}

// On the presented controller, when the animator gave up: it goes away again.
void ViewController::cancelPresentation(bool animated) {
    // self is held because clearing the presenter's presented_ below can drop the last owner.
    auto self = sharedSelf();
    auto presenter = presenting_.lock();
    // Appearing moves to disappearing and then to disappeared, so viewWillDisappear and
    // viewDidDisappear both run.
    beginAppearanceTransition(false, animated);
    endAppearanceTransition();
    if (presentationView_) presentationView_->removeFromSuperview();
    presentationView_.reset();
    beingPresented_ = false;
    presenting_.reset();
    // presented_ is cleared only while it still points here, so a newer presentation on the
    // presenter stays.
    if (presenter && presenter->presented_ == self) presenter->presented_.reset();
}

// On the presented controller, once its view is in place.
void ViewController::finishPresentation(bool fullScreen, Completion completion) {
    auto self = sharedSelf();
    auto context = presenting_.lock();
    endAppearanceTransition();
    if (fullScreen && context) {
        context->endAppearanceTransition();
        // The presenter's views (and those of the flows beneath it) leave the
        // screen; they come back when this controller is dismissed.
        Window* window = presentationView_ ? presentationView_->window() : nullptr;
        // Walks from the context up the presenting_ chain and keeps each view that is a direct
        // subview of the window. Inserting at the front puts the farthest presenter first, the
        // order in which dismissPresented puts them back. Views already taken off by an earlier
        // full-screen presentation fail the superview test.
        for (auto c = context; c && window; c = c->presenting_.lock()) {
            auto& v = c->presentationView_ ? c->presentationView_ : c->view_;
            if (v && v->superview() == window) coveredViews_.insert(coveredViews_.begin(), v);
        }
        for (const auto& v : coveredViews_) v->removeFromSuperview();
    }
    // The flag is cleared before the completion, so a dismissal started from the completion is
    // accepted.
    beingPresented_ = false;
    if (completion) completion();
}

void ViewController::dismissViewController(bool animated, Completion completion) {
    // When the root presents, that presentation is dismissed. Otherwise, when the root was
    // presented, its presenter dismisses it; in any other case nothing happens and the completion
    // is dropped.
    auto context = presentationContext();
    if (!context) return;
    if (context->presented_) {
        context->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = context->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    }
}

// On the presenting context.
void ViewController::dismissPresented(bool animated, Completion completion) {
    auto self = sharedSelf();
    auto presented = presented_;
    // With nothing presented, or a dismissal already under way, the completion is never called.
    if (!presented || presented->beingDismissed_) return;
    if (presented->beingPresented_) {
        warn("Attempt to dismiss " + presented->typeName() + " while its presentation is in progress");
        return;
    }
    // What the presented flow presents in turn goes first, without animation.
    if (presented->presented_) presented->dismissPresented(false, {});

    // Setting beingDismissed_ before the callbacks makes repeated dismiss calls during the
    // transition return early.
    presented->beingDismissed_ = true;
    const bool fullScreen = presented->presentationStyle_ == ModalPresentationStyle::fullScreen;
    auto presentationView = presented->presentationView_;
    presented->beginAppearanceTransition(false, animated);

    if (fullScreen) {
        // The covered views return at the presentation view's index, in stored order. Subviews [M]
        // with covered [R, P] give [R, M] and then [R, P, M], all under the departing view M.
        if (View* window = presentationView ? presentationView->superview() : nullptr) {
            const auto& siblings = window->subviews();
            auto at = std::find(siblings.begin(), siblings.end(), presentationView);
            auto index = static_cast<std::size_t>(at - siblings.begin());
            for (const auto& covered : presented->coveredViews_) window->insertSubview(covered, index++);
        }
        presented->coveredViews_.clear();
        // The presenter has been disappeared since finishPresentation, so it now goes through
        // appearing, which finishDismissal ends.
        beginAppearanceTransition(true, animated);
        if (!animated || !presentationView) {
            finishDismissal(presented, true, std::move(completion));
            return;
        }
        // The presentation view slides down to y = frame.maxY(). presented is captured strongly,
        // so it lives until finishDismissal, while the presenter is held weakly; if the presenter
        // is gone, the completion is dropped.
        const Rect frame = presentationView->frame();
        std::weak_ptr<ViewController> weakSelf = self;
        View::animate(
            modalDuration,
            [presentationView, frame] {
                presentationView->setFrame({frame.origin.x, frame.maxY(), frame.size.width, frame.size.height});
            },
            [weakSelf, presented, completion = std::move(completion)](bool) mutable {
                if (auto presenter = weakSelf.lock()) presenter->finishDismissal(presented, true, std::move(completion));
            });
        return;
    }

    // Custom: the presenter stayed visible and gets no appearance calls. The transition runs from
    // the presented controller to this one inside the presentation view.
    std::shared_ptr<AnimatedTransitioning> animator;
    if (auto delegate = presented->transitioningDelegate(); delegate && animated)
        animator = delegate->animationControllerForDismissed(presented);
    std::weak_ptr<ViewController> weakSelf = self;
    auto transition = std::make_shared<TransitionContext>(
        presentationView, presented, self, animated,
        [weakSelf, presented, animated, completion = std::move(completion)](bool didComplete) mutable {
            auto presenter = weakSelf.lock();
            if (!presenter) return;
            if (didComplete) {
                presenter->finishDismissal(presented, false, std::move(completion));
                return;
            }
            // Cancelled: the presented controller stays.
            presented->beginAppearanceTransition(true, animated);
            presented->endAppearanceTransition();
            presented->beingDismissed_ = false;
        });
    if (animator)
        animator->animateTransition(transition);
    else
        transition->completeTransition(true);
}

// On the presenting context, when the presented view has gone.
void ViewController::finishDismissal(const std::shared_ptr<ViewController>& presented, bool fullScreen,
                                     Completion completion) {
    auto self = sharedSelf();
    // Only a full-screen dismissal began the presenter's appearance, so only that one is ended
    // here; the presented controller's disappearance ends in both cases.
    if (fullScreen) endAppearanceTransition();
    presented->endAppearanceTransition();
    if (presented->presentationView_) presented->presentationView_->removeFromSuperview();
    presented->presentationView_.reset();
    presented->beingDismissed_ = false;
    presented->presenting_.reset();
    // The completion runs after every link is cleared, so it may present again at once.
    if (presented_ == presented) presented_.reset();
    if (completion) completion();
}

} // namespace ui
