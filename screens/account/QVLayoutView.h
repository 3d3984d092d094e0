#pragma once

#include "platform/ui/View.h"

#include <functional>

// A screen's root view that hands its layout to the screen: the screen
// places its views along the view's own size, which the container sets
// after the screen is made (without the tab bar or the bars above).
class QVLayoutView : public ui::View {
public:
    using Layout = std::function<void(const ui::Rect& bounds)>;

    // As large as the screen.
    QVLayoutView();

    void setLayout(Layout layout) { layout_ = std::move(layout); }
    void layoutSubviews() override;

private:
    Layout layout_;
};
