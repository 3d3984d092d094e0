/*
 * A round progress view. setProgress stores the value, shows or hides the centred percentage label
 * according to the type, and asks for a redraw. draw strokes an arc for the ring types and fills a
 * pie for any other type. setLoadingViewType reruns setProgress so the label follows a type
 * change. The corner radius is half the width, so the view is a circle only when its frame is
 * square.
 */
#include "shell/views/QVLoadingView.h"

#include "platform/ui/Label.h"

#include <cmath>
#include <cstdio>
#include <numbers>

QVLoadingView::QVLoadingView(const ui::Rect& frame) : ui::View(frame), lbTitle_(std::make_shared<ui::Label>()) {
    const double w = frame.size.width;
    const double h = frame.size.height;
    lbTitle_->setFrame({0, (h - 10) / 2, w, 10});
    lbTitle_->setFont(ui::Font::system(10));
    lbTitle_->setTextColor(ui::Color::whiteColor());
    lbTitle_->setTextAlignment(ui::TextAlignment::center);
    lbTitle_->setBackgroundColor(ui::Color::clearColor());
    lbTitle_->setHidden(true);
    addSubview(lbTitle_);
    setBackgroundColor(ui::Color::white(0, 0.2));
    setClipsToBounds(true);
    layer().setCornerRadius(w / 2);
    setLoadingViewType(ringWithText);
    // Starting just above zero means the label reads 1.0% from the first draw.
    setProgress(0.01);
}

void QVLoadingView::setProgress(double progress) {
    progress_ = progress;
    if (loadingViewType_ == ringWithText) {
        lbTitle_->setHidden(false);
        // Exactly 1.0 is written as 100% with no decimal.
        if (progress == 1.0) {
            lbTitle_->setText("100%");
        } else {
            char text[32];
            // One decimal place: 0.256 shows as 25.6%.
            std::snprintf(text, sizeof text, "%.1f%%", progress * 100);
            lbTitle_->setText(text);
        }
    } else {
        lbTitle_->setHidden(true);
    }
    setNeedsDisplay();
}

void QVLoadingView::setLoadingViewType(std::int32_t type) {
    loadingViewType_ = type;
    setProgress(progress_);
}

void QVLoadingView::draw(ui::Canvas& canvas, const ui::Rect&) {
    const ui::Size size = bounds().size;
    const ui::Point centre{size.width / 2, size.height / 2};
    const double radius = size.width / 2 - 4;
    const double start = -std::numbers::pi / 2;
    // The arc starts at the top and runs through the progress fraction of a full turn; 0.25 adds a
    // quarter turn.
    const double end = start + 2 * std::numbers::pi * progress_;
    canvas.setStrokeColor(ui::Color::whiteColor());
    canvas.setFillColor(ui::Color::whiteColor());
    if (loadingViewType_ == ring || loadingViewType_ == ringWithText) {
        canvas.setLineWidth(2);
        canvas.setLineCap(ui::LineCap::round);
        canvas.setLineJoin(ui::LineJoin::round);
        canvas.addArc(centre, radius, start, end, true);
        canvas.strokePath();
        return;
    }
    // Only the pie path gives the layer a one-point white border.
    layer().setBorderColor(ui::Color::whiteColor());
    layer().setBorderWidth(1);
    canvas.moveTo(centre);
    canvas.lineTo({centre.x, centre.y - radius});
    canvas.addArc(centre, radius, start, end, true);
    canvas.closePath();
    canvas.fillPath();
}
