#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace ui {

// The view of a container controller: its layout places the bars and the
// children's views, as the controller says.
class ContainerView : public View {
public:
    using View::View;

    void setLayout(std::function<void()> layout) { layout_ = std::move(layout); }
    void layoutSubviews() override {
        if (layout_) layout_();
    }

private:
    std::function<void()> layout_;
};

} // namespace ui
