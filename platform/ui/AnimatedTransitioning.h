#pragma once

#include <memory>

namespace ui {

class TransitionContext;

// Moves the views of a custom presentation or dismissal. It must call the
// context's completeTransition when it is done (at once or later, on the
// main queue).
class AnimatedTransitioning {
public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext& context) const = 0;
    virtual void animateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
};

} // namespace ui
