#pragma once

#include "platform/ui/AnimatedTransitioning.h"

// Presents and dismisses the picker sheet by handing the movement to the
// sheet's own show and hide animations.
class QVTransitionAnimator : public ui::AnimatedTransitioning {
public:
    explicit QVTransitionAnimator(bool presenting = true) : presenting_(presenting) {}

    bool presenting() const { return presenting_; }
    void setPresenting(bool presenting) { presenting_ = presenting; }

    double transitionDuration(const ui::TransitionContext& context) const override;
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

private:
    bool presenting_;
};
