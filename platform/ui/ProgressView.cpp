/*
 * Fills the whole rect with the track colour, then fills its left part, progress times the width,
 * with the tint.
 */
#include "platform/ui/ProgressView.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace ui {

void ProgressView::setProgress(double progress, bool) {
    // NaN becomes 0; the animated flag is ignored.
    progress_ = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::draw(Canvas& canvas, const Rect& rect) {
    canvas.setFillColor(track_);
    canvas.fillRect(rect);
    canvas.setFillColor(tint_);
    canvas.fillRect({rect.origin, {rect.size.width * progress_, rect.size.height}});
}

} // namespace ui
