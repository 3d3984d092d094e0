/*
 * Holds the progress fraction and two colours; each setter asks for a redraw, and draw paints the
 * bar from them.
 */
#pragma once

#include "platform/ui/View.h"

namespace ui {

// A bar that shows progress from 0.0 to 1.0.
class ProgressView : public View {
public:
    using View::View;

    double progress() const { return progress_; }
    // Clamped to 0.0 ... 1.0.
    void setProgress(double progress, bool animated = false);
    Color progressTintColor() const { return tint_; }
    void setProgressTintColor(const Color& color) { tint_ = color; setNeedsDisplay(); }
    Color trackTintColor() const { return track_; }
    void setTrackTintColor(const Color& color) { track_ = color; setNeedsDisplay(); }

    void draw(Canvas& canvas, const Rect& rect) override;

private:
    // Only setProgress writes it, so it stays within 0.0 ... 1.0 and is never NaN.
    double progress_ = 0;
    Color tint_ = Color::tintColor();
    Color track_ = Color::white(0.72);
};

} // namespace ui
