/*
 * Gives responders default touch and edit-action handling that forwards to nextResponder(), and
 * keeps one process-wide first responder in a weak slot. Because the slot is weak, a destroyed
 * responder stops being first responder without resigning. becomeFirstResponder asks the current
 * holder to resign before taking the slot.
 */
#include "platform/ui/Responder.h"

namespace ui {
namespace {

std::weak_ptr<Responder>& firstResponderSlot() {
    // Created on first use; holding it weakly does not keep the responder alive.
    static std::weak_ptr<Responder> current;
    return current;
}

} // namespace

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    // The lock succeeds only for objects owned by a shared_ptr; the result is cast from the base
    // object type to Responder.
    auto self = std::static_pointer_cast<Responder>(weak_from_this().lock());
    if (!self) return false; // only shared objects take part in the chain
    auto current = currentFirstResponder();
    if (current == self) return true;
    // If the current holder refuses to resign, it keeps the slot and this call returns false.
    if (current && !current->resignFirstResponder()) return false;
    firstResponderSlot() = self;
    return true;
}

bool Responder::resignFirstResponder() {
    // Returns true even when this responder was not first responder; subclasses can override to
    // refuse.
    if (isFirstResponder()) firstResponderSlot().reset();
    return true;
}

void Responder::forceResignFirstResponder() {
    if (isFirstResponder()) firstResponderSlot().reset();
}

bool Responder::isFirstResponder() const {
    auto current = firstResponderSlot().lock();
    return current && current.get() == this;
}

std::shared_ptr<Responder> Responder::currentFirstResponder() { return firstResponderSlot().lock(); }

bool Responder::canPerformAction(EditAction action) const {
    auto next = nextResponder();
    // With no next responder at the end of the chain, no action is offered.
    return next && next->canPerformAction(action);
}

} // namespace ui
