/*
 * Makes the placeholder through the factory on first need, then adds it to a parent, or raises it
 * above its siblings when it is already there; hide only detaches it.
 */
#include "platform/ui/EmptyViewSlot.h"

namespace ui {

const std::shared_ptr<View>& EmptyViewSlot::view() {
    if (!view_ && factory_) view_ = factory_();
    return view_;
}

void EmptyViewSlot::show(View& parent, const Rect& frame) {
    const auto& placeholder = view();
    if (!placeholder) return;
    placeholder->setFrame(frame);
    if (placeholder->superview() != &parent)
        parent.addSubview(placeholder);
    else
        parent.bringSubviewToFront(*placeholder);
}

void EmptyViewSlot::hide() {
    if (view_) view_->removeFromSuperview();
}

} // namespace ui
