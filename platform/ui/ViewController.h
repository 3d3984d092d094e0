#pragma once

#include "platform/base/Object.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

namespace ui {

class NavigationController;
class Storyboard;
class StoryboardSegue;
class TabBarController;
class TransitioningDelegate;
class View;
class Window;

// How a presented controller covers its presenter. Full screen: the
// presenter's views leave the screen (and the presenter disappears) once the
// presentation is over. Custom: the presented view lies in a container over
// the presenter, which stays on screen and does not disappear; the
// transitioning delegate's animator moves it.
enum class ModalPresentationStyle { fullScreen, custom };

// Edges of a screen, combined as bits.
enum RectEdge : unsigned { rectEdgeNone = 0, rectEdgeTop = 1, rectEdgeLeft = 2, rectEdgeBottom = 4, rectEdgeRight = 8,
                           rectEdgeAll = 15 };

// One screen: its view, made on first use (loadView, then viewDidLoad), and
// the appearance life cycle that its container or presenter drives:
// viewWillAppear / viewDidAppear and viewWillDisappear / viewDidDisappear,
// each with the transition's animated flag. Containers (navigation and tab
// controllers) own their children; a presenter owns what it presents; the
// window owns its root. A controller that nothing holds any more is
// destroyed.
//
// Controllers always live in a std::shared_ptr; all of them belong to the
// main thread.
class ViewController : public Responder {
public:
    using Completion = std::function<void()>;

    enum class Appearance { disappeared, appearing, appeared, disappearing };

    ViewController();
    // A controller whose view comes from the nib of that name.
    explicit ViewController(std::string nibName);
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view --------------------------------------------------------------
    // Loads the view when it is not loaded yet.
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { (void)view(); }
    // Sets (or with null drops) the view; the controller joins the responder
    // chain through it.
    void setView(std::shared_ptr<View> view);
    const std::string& nibName() const { return nibName_; }

    // Makes the view. The default takes the nib's view when the controller
    // has a nib name, else a plain view the size of the screen. Overrides
    // call setView and do not call the base.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // The application's memory warning, for every controller whose view is
    // loaded.
    virtual void didReceiveMemoryWarning() {}

    Appearance appearance() const { return appearance_; }
    // Between viewDidAppear and viewWillDisappear.
    bool isVisible() const { return appearance_ == Appearance::appeared; }

    // Drives the life cycle; containers and presenters call these, and
    // custom containers call them for their children. Calls that do not
    // change the state are ignored. The calls reach the controller first and
    // then the children that are shown inside it.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Titles and bars -----------------------------------------------------------
    const std::string& title() const { return title_; }
    // Also the navigation item's title and the tab bar item's title.
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    const NavigationItem& navigationItem() const { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    const TabBarItem& tabBarItem() const { return tabBarItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // Which edges of the view may lie under translucent bars.
    unsigned edgesForExtendedLayout() const { return extendedEdges_; }
    void setEdgesForExtendedLayout(unsigned edges);

    // The hierarchy -----------------------------------------------------------
    std::shared_ptr<ViewController> parentViewController() const { return parent_ ? parent_->sharedSelf() : nullptr; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // For custom containers: the parent owns the child. The container places
    // the child's view itself.
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // The nearest ancestor of the kind (the controller itself not included).
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation ------------------------------------------------------------
    // The presentation happens in the context of the top-most ancestor,
    // which owns the presented controller; a context that already presents
    // (or whose view is not on screen) refuses with a logged warning and the
    // completion is not called. Animated transitions end on the main queue's
    // clock; others end before the call returns.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated, Completion completion = {});
    // Sent to a controller that presents: dismisses what it presents (and
    // anything that presents in turn). Sent to a presented controller or to
    // one of its children: dismisses that presented flow.
    void dismissViewController(bool animated, Completion completion = {});
    // What this controller's context presents, and who presented the
    // context (for a child of a presented controller: who presented its
    // top-most ancestor).
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    std::shared_ptr<TransitioningDelegate> transitioningDelegate() const { return transitioningDelegate_.lock(); }
    void setTransitioningDelegate(std::weak_ptr<TransitioningDelegate> delegate) {
        transitioningDelegate_ = std::move(delegate);
    }

    // Storyboards -----------------------------------------------------------------
    // Set for controllers that a storyboard made.
    const std::shared_ptr<Storyboard>& storyboard() const { return storyboard_; }
    const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
    void setStoryboard(std::shared_ptr<Storyboard> storyboard, std::string identifier);
    // Makes the segue's destination, lets this controller prepare it
    // (prepareForSegue, before the destination's view loads) and shows it.
    // An unknown identifier is logged and does nothing.
    void performSegue(const std::string& identifier, const base::ObjectPtr& sender = nullptr);
    virtual void prepareForSegue(StoryboardSegue& segue, const base::ObjectPtr& sender) {
        (void)segue, (void)sender;
    }

    // The responder chain: the view's superview, else the presenter, else
    // the parent.
    std::shared_ptr<Responder> nextResponder() const override;
    bool isViewController() const override { return true; }

    std::shared_ptr<ViewController> sharedSelf() const;
    // The controller's class name, for log lines.
    std::string typeName() const;

    // The view that stands for the controller's presentation in the window
    // (its container for a custom presentation); null when not presented.
    const std::shared_ptr<View>& presentationView() const { return presentationView_; }

protected:
    // The children that appear and disappear with this controller. The
    // default: the children whose views lie inside this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

    std::shared_ptr<ViewController> presentationContext() const;
    void onMemoryWarning(const base::Notification& notification);
    void finishPresentation(bool fullScreen, Completion completion);
    void cancelPresentation(bool animated);
    void dismissPresented(bool animated, Completion completion);
    void finishDismissal(const std::shared_ptr<ViewController>& presented, bool fullScreen, Completion completion);

    std::string nibName_;
    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    Appearance appearance_ = Appearance::disappeared;
    bool appearanceAnimated_ = false;

    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    unsigned extendedEdges_ = rectEdgeAll;

    // The parent owns its children and clears this link when it lets one go
    // or is destroyed, so a child never sees a parent that has gone.
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;

    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<View> presentationView_;
    std::vector<std::shared_ptr<View>> coveredViews_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::fullScreen;
    std::weak_ptr<TransitioningDelegate> transitioningDelegate_;

    std::shared_ptr<Storyboard> storyboard_;
    std::string storyboardIdentifier_;
};

} // namespace ui
