#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class ContainerView;
class NavigationBar;
class ScreenEdgePanGestureRecognizer;

// A stack of screens under a navigation bar; it owns them. Push and pop
// move between the top screen (A) and the next one (B) in the platform's
// order: B's view loads, A will disappear, B will appear, A did disappear,
// B did appear (a pop the same way round, from the top screen to the one
// beneath). Animated transitions end after `transitionDuration` on the main
// queue's clock; a new one first ends the one running. While the
// controller is not on screen only the stack changes. A screen that leaves
// the stack is destroyed once nothing else holds it.
//
// An edge swipe (the interactive pop gesture) pops the top screen. Its
// delegate may refuse it; the default delegate is the controller itself,
// which allows it while the stack holds more than one screen.
class NavigationController : public ViewController, public GestureRecognizerDelegate {
public:
    static constexpr double statusBarHeight = 20;
    static constexpr double transitionDuration = 0.35;
    static constexpr double barHideDuration = 0.2;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it (or this controller) presents.
    std::shared_ptr<ViewController> visibleViewController() const;
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated,
                            Completion completion = {});

    // Subclasses may override the push to prepare the screen (its back
    // item, for one) before its view loads; they call the base to push.
    virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated,
                                    Completion completion = {});
    // Each answers what left the stack (null or empty when nothing did).
    std::shared_ptr<ViewController> popViewController(bool animated, Completion completion = {});
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                      bool animated, Completion completion = {});
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated, Completion completion = {});
    // A push or pop is on its way (animated, or by the swipe).
    bool isTransitioning() const { return static_cast<bool>(pendingFinish_) || interactive_.active; }

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    std::shared_ptr<ScreenEdgePanGestureRecognizer> interactivePopGestureRecognizer();

    // The default delegate of the pop gesture.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    struct Interactive {
        bool active = false;
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
    };

    void attach(const std::shared_ptr<ViewController>& controller);
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool animated, bool forward, std::vector<std::shared_ptr<ViewController>> removed,
                    Completion completion);
    void finishRunningTransition();
    void release(const std::vector<std::shared_ptr<ViewController>>& removed);
    // Puts the controller's view into the content area, beneath `above`
    // when given, else beneath the bar.
    void placeView(const std::shared_ptr<ViewController>& controller, const View* above = nullptr);
    Rect contentFrame(const ViewController& controller) const;
    void layoutContent();
    void updateBars();
    void handlePopGesture(GestureRecognizer& recognizer);
    void endInteractivePop(bool complete);

    std::shared_ptr<ContainerView> container_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    base::DelayedCall transitionEnd_;
    std::function<void()> pendingFinish_;
    Interactive interactive_;
    // Controllers that have left the stack while their transition runs.
    std::vector<std::shared_ptr<ViewController>> leaving_;
};

} // namespace ui
