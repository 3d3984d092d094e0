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

// A rounded track in the on tint (pale grey when off) and a white knob with
// a soft shadow at the end that the value names.
void Switch::draw(Canvas& canvas, const Rect& rect) {
    canvas.setFillColor(on_ ? onTint_ : Color::white(0.9));
    canvas.addRoundedRect(rect, rect.size.height / 2);
    canvas.fillPath();
    const double d = rect.size.height - 4;
    const Rect knob{on_ ? rect.maxX() - d - 2 : rect.minX() + 2, rect.minY() + 2, d, d};
    canvas.drawShadow(knob, d / 2, Color::white(0, 0.25), 2, {0, 2});
    canvas.setFillColor(Color::whiteColor());
    canvas.addEllipse(knob);
    canvas.fillPath();
}

} // namespace ui
