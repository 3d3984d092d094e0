/*
 * Each setter stores its value, then copies it onto the bar's button. The item holds that button
 * weakly and does nothing to it while no bar shows one. trigger runs the action only while the
 * item is enabled.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, Style style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(ImagePtr image, Style style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    refreshButton();
}

void BarButtonItem::setImage(ImagePtr image) {
    image_ = std::move(image);
    refreshButton();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    refreshButton();
}

void BarButtonItem::trigger() {
    if (!enabled_ || !action_) return;
    // The action may drop the last owner of the item (a screen that goes away).
    auto keep = std::static_pointer_cast<BarButtonItem>(weak_from_this().lock());
    // The copy keeps the running function alive if the action calls setAction on this item, since
    // reassigning action_ would otherwise destroy it mid-call.
    auto action = action_;
    action(*this);
}

void BarButtonItem::refreshButton() {
    auto button = button_.lock();
    if (!button) return;
    // An image takes the place of the title: with an image set, the button's normal title is
    // cleared.
    button->setTitle(image_ ? std::nullopt : std::optional<std::string>(title_), controlStateNormal);
    button->setImage(image_, controlStateNormal);
    button->setEnabled(enabled_);
    button->sizeToFit();
    if (auto bar = button->superview()) bar->setNeedsLayout();
}

} // namespace ui
