/*
 * Holds the state that concrete recognisers share. Subclasses feed touches through remember, ask
 * shouldBegin before leaving possible, and change state with setState, which runs the actions.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling mid-gesture cancels it, so its actions see cancelled; a recogniser still possible,
    // or already ended, keeps its state.
    if (!enabled && hasBegun() && state_ != State::ended) setState(State::cancelled);
}

Point GestureRecognizer::locationInView(const View* view) const {
    if (touch_) return touch_->locationInView(view);
    return last_;
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches) {
    remember(touches);
    // Only a gesture under way reports cancelled; one still possible fails, which calls no action.
    if (state_ == State::began || state_ == State::changed)
        setState(State::cancelled);
    else
        fail();
}

void GestureRecognizer::reset() {
    state_ = State::possible;
    touch_.reset();
}

bool GestureRecognizer::shouldBegin() {
    if (!view_) return false;
    if (!view_->gestureRecognizerShouldBegin(*this)) return false;
    // The touched view is asked as well when it is not the recogniser's own view, so a subview can
    // refuse.
    if (touch_ && touch_->view() && touch_->view().get() != view_ && !touch_->view()->gestureRecognizerShouldBegin(*this))
        return false;
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this)) return false;
    return true;
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    if (state == State::failed || state == State::possible) return;
    // Keep the recogniser alive while its actions run: one may remove it.
    auto self = weak_from_this().lock();
    // The list is copied first, so an action that adds another action does not change the list
    // being walked.
    const auto actions = actions_;
    for (const auto& action : actions) action(*this);
}

void GestureRecognizer::remember(const TouchSet& touches) {
    if (touches.empty()) return;
    const bool first = !touch_;
    touch_ = touches.front();
    last_ = touch_->locationInView(nullptr);
    // Only the first touch sets the start; reset clears the touch, so the next gesture starts
    // afresh.
    if (first) start_ = last_;
}

} // namespace ui
