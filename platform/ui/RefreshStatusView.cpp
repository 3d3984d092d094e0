/*
 * Shows a centred label with a spinner to its left, and draws a stroked arrow in the spinner's
 * place whenever the spinner is not animating. Each setter returns early when nothing changes;
 * otherwise it asks for layout or redraw, so the header can push its state repeatedly at little
 * cost. layoutSubviews places the spinner from the label's fitted text width, and draw reads the
 * spinner's frame to place the arrow.
 */
#include "platform/ui/RefreshStatusView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double markSize = 20;
constexpr double markGap = 12;
const Color markColor = Color::grayColor();

} // namespace

RefreshStatusView::RefreshStatusView()
    : label_(std::make_shared<Label>()), spinner_(std::make_shared<ActivityIndicatorView>(Rect{0, 0, markSize, markSize})) {
    // Touches pass through to the views beneath.
    setUserInteractionEnabled(false);
    label_->setTextAlignment(TextAlignment::center);
    spinner_->setColor(markColor);
    addSubview(label_);
    addSubview(spinner_);
}

void RefreshStatusView::setRefreshing(bool refreshing) {
    // Checks the spinner's own animating state so it is never restarted. A redraw follows because
    // the arrow hides while the spinner runs.
    if (refreshing == spinner_->isAnimating()) return;
    if (refreshing)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    setNeedsDisplay();
}

void RefreshStatusView::setArrow(Arrow arrow) {
    if (arrow == arrow_) return;
    arrow_ = arrow;
    setNeedsDisplay();
}

void RefreshStatusView::setText(const std::string& text) {
    if (text == label_->text()) return;
    label_->setText(text);
    setNeedsLayout();
}

// The spinner (and the arrow in its place) just left of the text.
void RefreshStatusView::layoutSubviews() {
    const Rect b = bounds();
    label_->setFrame(b);
    // Example: a bounds width of 375 and text 100 wide give midX 187.5, so x = 187.5 - 50 - 12 -
    // 20 = 105.5. Very wide text clamps x at 0.
    const double text = std::min(label_->sizeThatFits(b.size).width, b.size.width);
    const double x = std::max(0.0, b.midX() - text / 2 - markGap - markSize);
    spinner_->setFrame({x, b.midY() - markSize / 2, markSize, markSize});
    // The arrow is drawn at the spinner's frame, so moving the spinner needs a redraw.
    setNeedsDisplay();
}

void RefreshStatusView::draw(Canvas& canvas, const Rect& rect) {
    (void)rect;
    if (arrow_ == Arrow::none || spinner_->isAnimating()) return;
    const Point c = spinner_->frame().center();
    // The shaft reaches 8 points either side of the centre of the 20-point mark. dir flips both
    // the shaft's ends and the head, so a down arrow points toward +y.
    const double half = markSize / 2 - 2, head = 5;
    const double dir = arrow_ == Arrow::down ? 1 : -1;
    const Point tip{c.x, c.y + dir * half};
    canvas.setStrokeColor(markColor);
    canvas.setLineWidth(2);
    canvas.setLineCap(LineCap::round);
    canvas.setLineJoin(LineJoin::round);
    canvas.moveTo({c.x, c.y - dir * half});
    canvas.lineTo(tip);
    // The head is two 5-point strokes that meet at the tip, set back against the arrow's
    // direction.
    canvas.moveTo({tip.x - head, tip.y - dir * head});
    canvas.lineTo(tip);
    canvas.lineTo({tip.x + head, tip.y - dir * head});
    canvas.strokePath();
}

} // namespace ui
