#pragma once

#include "platform/ui/View.h"

namespace ui {

// A spinner; hidden while stopped unless told otherwise.
class ActivityIndicatorView : public View {
public:
    ActivityIndicatorView() : ActivityIndicatorView(Rect{0, 0, 20, 20}) {}
    explicit ActivityIndicatorView(const Rect& frame);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; setNeedsDisplay(); }

    // Twelve spokes fading behind the brightest one, which goes round once a
    // second on the main queue's clock.
    void draw(Canvas& canvas, const Rect& rect) override;
    bool animatesContent() const override { return animating_; }

private:
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    Color color_ = Color::grayColor();
};

} // namespace ui
