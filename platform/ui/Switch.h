#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch: a tap flips it and sends value-changed; setOn from code
// sends nothing.
class Switch : public Control {
public:
    Switch() : Switch(Rect{}) {}
    // Always 51 x 31 points, at the frame's origin.
    explicit Switch(const Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color) { onTint_ = color; setNeedsDisplay(); }

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    bool on_ = false;
    Color onTint_ = Color::rgba(76 / 255.0, 217 / 255.0, 100 / 255.0);
};

} // namespace ui
