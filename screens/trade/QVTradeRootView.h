#pragma once

#include "platform/ui/View.h"

#include <functional>

// The root view of a trading screen: its screen places the parts that follow
// the view's size (the bottom button, the table's height) whenever the size
// changes, as a container resizes it.
class QVTradeRootView : public ui::View {
public:
    using Layout = std::function<void(const ui::Rect& bounds)>;

    using ui::View::View;

    // Holds the screen weakly: the block captures no strong reference.
    void setLayout(Layout layout) {
        layout_ = std::move(layout);
        setNeedsLayout();
    }

    void layoutSubviews() override {
        ui::View::layoutSubviews();
        if (layout_) layout_(bounds());
    }

private:
    Layout layout_;
};
