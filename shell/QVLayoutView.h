#pragma once

#include "platform/ui/View.h"

#include <functional>

// A screen's root view that lays the screen out again whenever its size
// changes (under a navigation bar, above a tab bar): the screen gives the
// placing as a callback, which holds the screen weakly.
class QVLayoutView : public ui::View {
public:
    using ui::View::View;

    void setOnLayout(std::function<void(ui::Size size)> onLayout) {
        onLayout_ = std::move(onLayout);
        setNeedsLayout();
    }

    void layoutSubviews() override {
        ui::View::layoutSubviews();
        if (onLayout_) onLayout_(bounds().size);
    }

private:
    std::function<void(ui::Size size)> onLayout_;
};
