#include "platform/ui/Switch.h"

#include "platform/ui/Canvas.h"

namespace ui {

Switch::Switch(const Rect& frame) : Control(Rect{frame.origin, {51, 31}}) {}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event) {
    const bool wasTracking = isTracking();
    const bool inside = !touches.empty() && pointInside(touches.front()->locationInView(this));
    if (wasTracking && inside) {
        on_ = !on_;
        setNeedsDisplay();
    }
    Control::touchesEnded(touches, event);
    if (wasTracking && inside) sendActions(controlEventValueChanged);
}

void Switch::draw(Canvas& canvas, const Rect& rect) {
    canvas.setFillColor(on_ ? onTint_ : Color::white(0.9));
    canvas.addRect(rect);
    canvas.fillPath();
    const double d = rect.size.height - 2;
    canvas.setFillColor(Color::whiteColor());
    canvas.addEllipse({on_ ? rect.maxX() - d - 1 : rect.minX() + 1, rect.minY() + 1, d, d});
    canvas.fillPath();
}

} // namespace ui
