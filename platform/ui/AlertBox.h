#pragma once

#include "platform/ui/View.h"

namespace ui {

// The panel of an alert or an action sheet: hairlines part its buttons from
// what lies above them and from each other.
class AlertBox : public View {
public:
    using View::View;

    void drawOverlay(Canvas& canvas, const Rect& rect) override;
};

} // namespace ui
