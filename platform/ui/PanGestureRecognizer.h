#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A drag: begins once the finger has moved 10 points, then reports every
// move until it lifts.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    static constexpr double hysteresis = 10;

    // The movement since the pan began (or since setTranslation), in the
    // coordinates of `view` (its transform's scale and rotation applied).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void reset() override;

private:
    Point origin_; // in window coordinates
};

} // namespace ui
