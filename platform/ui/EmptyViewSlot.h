#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

// The placeholder that a list shows while it has no rows: made by its
// factory on first need and kept, put into a parent at a frame when shown,
// taken out again when hidden. Showing it again only moves it.
class EmptyViewSlot {
public:
    using Factory = std::function<std::shared_ptr<View>()>;

    explicit EmptyViewSlot(Factory factory = {}) : factory_(std::move(factory)) {}

    // The placeholder, made on first use (null when the factory makes none).
    const std::shared_ptr<View>& view();
    const std::shared_ptr<View>& viewIfMade() const { return view_; }
    void show(View& parent, const Rect& frame);
    void hide();
    bool isShown() const { return view_ && view_->superview(); }

private:
    Factory factory_;
    std::shared_ptr<View> view_;
};

} // namespace ui
