#pragma once

#include "platform/ui/EmptyViewSlot.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
}

// The placeholder that a list shows while it has nothing to show: a quiet
// line of text in the middle. It comes from the nib "EmptyView" (its last
// top-level object), registered by registerShellScenes.
class QVEmptyView : public ui::View {
public:
    static constexpr const char* nibName = "EmptyView";

    // A new placeholder from the nib; null when the nib is not registered.
    static std::shared_ptr<QVEmptyView> instance();
    // Makes placeholders for a list's empty-view slot.
    static ui::EmptyViewSlot::Factory slotFactory();
    // The nib's factory.
    static void registerNib();

    QVEmptyView();

    const std::shared_ptr<ui::Label>& textLabel() const { return label_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> label_;
};
