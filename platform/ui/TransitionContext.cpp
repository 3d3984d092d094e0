/*
 * Holds what a custom presentation animator needs and runs the finishing callback at most once.
 */
#include "platform/ui/TransitionContext.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

TransitionContext::TransitionContext(std::shared_ptr<View> container, std::shared_ptr<ViewController> from,
                                     std::shared_ptr<ViewController> to, bool animated, Finish finish)
    : container_(std::move(container)), from_(std::move(from)), to_(std::move(to)), animated_(animated),
      finish_(std::move(finish)) {}

Rect TransitionContext::finalFrame() const { return container_ ? container_->bounds() : Rect{}; }

void TransitionContext::completeTransition(bool didComplete) {
    if (completed_) return;
    completed_ = true;
    // Taken out and cleared before the call, with completed_ already set, so a completeTransition
    // made from inside the callback returns at once.
    auto finish = std::move(finish_);
    finish_ = nullptr;
    if (finish) finish(didComplete);
}

} // namespace ui
