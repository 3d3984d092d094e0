#include "platform/ui/AlertBox.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace ui {
namespace {
constexpr double hairline = 0.5;
} // namespace

// A line along the top of every button below something, and one along the
// left of a button that has another beside it.
void AlertBox::drawOverlay(Canvas& canvas, const Rect& rect) {
    (void)rect;
    canvas.setFillColor(Color::white(0, 0.2));
    for (const auto& child : subviews()) {
        if (child->isHidden() || !dynamic_cast<const Button*>(child.get())) continue;
        const Rect f = child->frame();
        if (f.minY() > 0) canvas.fillRect({f.minX(), f.minY(), f.size.width, hairline});
        if (f.minX() > 0) canvas.fillRect({f.minX(), f.minY(), hairline, f.size.height});
    }
}

} // namespace ui
