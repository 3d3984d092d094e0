#pragma once

#include <memory>

namespace ui {

class AnimatedTransitioning;
class ViewController;

// Supplies the animators of a custom presentation. Without an animator (or
// for a transition that is not animated) the presented view simply fills
// the container.
class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate() = default;

    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source) {
        (void)presented, (void)presenting, (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ViewController>& dismissed) {
        (void)dismissed;
        return nullptr;
    }
};

} // namespace ui
