/*
 * Draws the dots at a fixed size and spacing, centred in the row, filling the current dot with its
 * own tint. A tap moves one page towards the side it lands on, clamped to the pages.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace ui {
namespace {
constexpr double dot = 7;
constexpr double spacing = 9;
} // namespace

// For example, 3 pages are 3*7 + 2*9 = 39 wide and 37 high; zero or negative pages give width 0.
Size PageControl::sizeForNumberOfPages(std::int64_t pages) {
    const double n = static_cast<double>(std::max<std::int64_t>(0, pages));
    return {n > 0 ? n * dot + (n - 1) * spacing : 0, 37};
}

void PageControl::setNumberOfPages(std::int64_t pages) {
    pages_ = std::max<std::int64_t>(0, pages);
    // Re-clamps the current page to the new count; for example, page 4 becomes 2 when the count
    // drops to 3.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(std::int64_t page) {
    // With no pages the range is 0..0, so the current page stays 0.
    current_ = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::touchesEnded(const TouchSet& touches, const Event& event) {
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches, event);
    // Tracking is read before the base handler runs. With fewer than two pages there is nowhere to
    // move.
    if (!wasTracking || touches.empty() || pages_ < 2) return;
    const Point p = touches.front()->locationInView(this);
    if (!pointInside(p)) return;
    const double rowWidth = pages_ * dot + (pages_ - 1) * spacing;
    // For example, with width 100 and 3 pages the row is 39 wide and starts at 30.5, so page 1's
    // centre is 30.5 + 16 + 3.5 = 50. A tap at x 60 goes to page 2, and a tap exactly on the
    // centre goes back.
    const double currentCentre = (bounds().size.width - rowWidth) / 2 + current_ * (dot + spacing) + dot / 2;
    const std::int64_t before = current_;
    setCurrentPage(p.x > currentCentre ? current_ + 1 : current_ - 1);
    // At either end the clamp leaves the page unchanged, and then no value-changed is sent.
    if (current_ != before) sendActions(controlEventValueChanged);
}

void PageControl::draw(Canvas& canvas, const Rect& rect) {
    if (!showsDots()) return;
    const double rowWidth = pages_ * dot + (pages_ - 1) * spacing;
    // Centred in the rect given to draw, not in the bounds.
    double x = rect.minX() + (rect.size.width - rowWidth) / 2;
    for (std::int64_t i = 0; i < pages_; ++i, x += dot + spacing) {
        canvas.setFillColor(i == current_ ? currentTint_ : tint_);
        canvas.addEllipse({x, rect.midY() - dot / 2, dot, dot});
        canvas.fillPath();
    }
}

} // namespace ui
