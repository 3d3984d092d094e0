/*
 * Draws a twelve-spoke spinner whose brightest spoke is picked from the main run loop's clock at
 * each draw. Start and stop only set the flag, show or hide the view and ask for a redraw;
 * animatesContent reports the flag.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Canvas.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame) : View(frame) {
    // The view takes no touches, and it stays hidden until startAnimating shows it.
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    setNeedsDisplay();
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::draw(Canvas& canvas, const Rect& rect) {
    constexpr int spokes = 12;
    const auto sinceStart = base::RunLoop::main().clock().now().time_since_epoch();
    // ticks counts twelfths of a second, so the lead spoke moves on every 83 ms; for example at
    // 1250 ms ticks is 15 and lead is 3.
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count() * spokes / 1000;
    const int lead = animating_ ? static_cast<int>(ticks % spokes) : 0;
    // For a 20×20 rect: outer 10, spokes run from 4.5 to 9 from the centre, line width 2.
    const double outer = std::min(rect.size.width, rect.size.height) / 2;
    const double inner = outer * 0.45;
    const Point c = rect.center();
    canvas.setLineWidth(std::max(1.0, outer / 5));
    canvas.setLineCap(LineCap::round);
    for (int i = 0; i < spokes; ++i) {
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        // behind is how many steps spoke i trails the lead; alpha falls from full at 0 to a
        // quarter at 11, e.g. behind 2 gives 1 − 0.75·2/11 ≈ 0.86 of the colour's alpha.
        const int behind = (lead - i + spokes) % spokes;
        canvas.setStrokeColor(color_.withAlpha(color_.alpha * (1.0 - 0.75 * behind / (spokes - 1))));
        canvas.moveTo({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)});
        canvas.lineTo({c.x + outer * 0.9 * std::cos(angle), c.y + outer * 0.9 * std::sin(angle)});
        canvas.strokePath();
    }
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating the view stays shown; while stopped it is hidden exactly when hides is true.
    setHidden(hides && !animating_);
}

} // namespace ui
