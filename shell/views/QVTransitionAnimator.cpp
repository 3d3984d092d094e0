/*
 * Drives the picker sheet's present and dismiss transitions. The sheet's view is put into the
 * transition container, the sheet's own show or hide animation runs, and the transition completes
 * when that animation finishes. The duration reported is the sheet's own animation duration.
 */
#include "shell/views/QVTransitionAnimator.h"

#include "shell/views/QVPickerContainerViewController.h"

#include "platform/ui/TransitionContext.h"
#include "platform/ui/View.h"

double QVTransitionAnimator::transitionDuration(const ui::TransitionContext&) const {
    return QVPickerContainerViewController::animationDuration;
}

void QVTransitionAnimator::animateTransition(const std::shared_ptr<ui::TransitionContext>& context) {
    const auto& container = context->containerView();
    auto sheet = std::dynamic_pointer_cast<QVPickerContainerViewController>(
        presenting_ ? context->toViewController() : context->fromViewController());
    // Anything other than a picker sheet completes at once, without animation.
    if (!sheet) {
        context->completeTransition(true);
        return;
    }
    auto done = [context] { context->completeTransition(true); };
    if (presenting_) {
        // The screen below stops taking touches while the sheet covers it, and takes them again on
        // dismissal.
        if (auto below = context->fromViewController()->viewIfLoaded()) below->setUserInteractionEnabled(false);
        sheet->view()->setFrame(container->bounds());
        container->addSubview(sheet->view());
        sheet->showWithAnimated(true, done);
    } else {
        if (auto below = context->toViewController()->viewIfLoaded()) below->setUserInteractionEnabled(true);
        container->addSubview(sheet->view());
        sheet->hideWithAnimated(true, done);
    }
}
