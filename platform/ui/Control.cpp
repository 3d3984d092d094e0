/*
 * Tracks a touch from down to up or cancel and keeps the highlighted, enabled and selected flags.
 * It sends each registered action whose event mask shares a bit with the event. Each state setter
 * returns early when nothing changes and otherwise calls stateDidChange.
 */
#include "platform/ui/Control.h"

#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

void Control::addAction(unsigned events, Action action) {
    // Registrations with no action or no events are dropped; an action added twice runs twice.
    if (action && events) actions_.push_back({events, std::move(action)});
}

void Control::sendActions(unsigned events) {
    auto self = sharedSelf(); // an action may release the control's last owner
    // A copy, so an action that adds actions does not disturb the loop.
    const auto actions = actions_;
    for (const auto& registered : actions)
        if (registered.events & events) registered.action(*this);
}

bool Control::hasActions(unsigned events) const {
    for (const auto& registered : actions_)
        if (registered.events & events) return true;
    return false;
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling also drops the highlight within the same stateDidChange.
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

// A bit set: one bit is added for each flag that is on, so a disabled selected control has both
// bits.
unsigned Control::state() const {
    unsigned s = controlStateNormal;
    if (highlighted_) s |= controlStateHighlighted;
    if (!enabled_) s |= controlStateDisabled;
    if (selected_) s |= controlStateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    alignment_ = alignment;
    setNeedsLayout();
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Only tap recognizers of other views are refused, so a tap on the control is not taken from
    // it.
    const bool tapOfAnotherView = dynamic_cast<TapGestureRecognizer*>(&recognizer) && recognizer.view() != this;
    return !tapOfAnotherView;
}

void Control::touchesBegan(const TouchSet&, const Event&) {
    tracking_ = true;
    setHighlighted(true);
    sendActions(controlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event&) {
    if (!tracking_ || touches.empty()) return;
    // The highlight follows the finger in and out of the control while the touch is tracked.
    const bool inside = pointInside(touches.front()->locationInView(this));
    setHighlighted(inside);
    sendActions(inside ? controlEventTouchDragInside : controlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event&) {
    // An end or cancel without a tracked begin sends nothing.
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    const bool inside = !touches.empty() && pointInside(touches.front()->locationInView(this));
    sendActions(inside ? controlEventTouchUpInside : controlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActions(controlEventTouchCancel);
}

} // namespace ui
