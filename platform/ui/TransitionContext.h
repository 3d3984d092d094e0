#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>

namespace ui {

class View;
class ViewController;

// What an animator of a custom presentation works with: the container view
// over the presenter, the controllers on both sides, and the call that ends
// the transition (true: done; false: cancelled, everything returns to where
// it was). Only the first completeTransition counts.
class TransitionContext {
public:
    using Finish = std::function<void(bool didComplete)>;

    TransitionContext(std::shared_ptr<View> container, std::shared_ptr<ViewController> from,
                      std::shared_ptr<ViewController> to, bool animated, Finish finish);

    const std::shared_ptr<View>& containerView() const { return container_; }
    const std::shared_ptr<ViewController>& fromViewController() const { return from_; }
    const std::shared_ptr<ViewController>& toViewController() const { return to_; }
    bool isAnimated() const { return animated_; }
    // Where the presented view ends: the whole container.
    Rect finalFrame() const;

    void completeTransition(bool didComplete);
    bool isCompleted() const { return completed_; }

private:
    std::shared_ptr<View> container_;
    std::shared_ptr<ViewController> from_;
    std::shared_ptr<ViewController> to_;
    bool animated_;
    Finish finish_;
    bool completed_ = false;
};

} // namespace ui
