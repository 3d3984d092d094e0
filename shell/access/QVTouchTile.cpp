/*
 * Draws one round tile: a thin outline circle and, only for the selected or error status, a filled
 * inner disc, both coloured by status. Each setter stores its value and asks for a redraw, so the
 * next draw picks up status, type and rotation angle together. The background is transparent and
 * user interaction is off, so the tile itself takes no touches.
 */
#include "shell/access/QVTouchTile.h"

#include "core/foundation/view/QVColor.h"

QVTouchTile::QVTouchTile() {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
}

void QVTouchTile::setStatus(std::int64_t status) {
    status_ = status;
    setNeedsDisplay();
}

void QVTouchTile::setType(std::int64_t type) {
    type_ = type;
    setNeedsDisplay();
}

void QVTouchTile::setAngle(double angle) {
    angle_ = angle;
    setNeedsDisplay();
}

// Thumbnail tiles fill the whole circle with their disc; every other type uses a disc 0.4 of the
// tile's size.
double QVTouchTile::centerRatio() const { return type_ != typeThumbnail ? 0.4 : 1.0; }

ui::Color QVTouchTile::outerCircleColor() const {
    switch (status_) {
    case statusSelected: return QVColorFromRGB(51, 48, 146);
    case statusError: return QVColorFromRGB(218, 27, 39);
    default: return QVColorFromRGB(195, 172, 173);
    }
}

ui::Color QVTouchTile::innerCircleColor() const {
    switch (status_) {
    case statusSelected: return QVColorFromRGB(51, 48, 146);
    case statusError: return QVColorFromRGB(218, 27, 39);
    default: return ui::Color::clearColor();
    }
}

void QVTouchTile::draw(ui::Canvas& canvas, const ui::Rect&) {
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    // Saving and restoring keeps the rotation from carrying over into later drawing on the same
    // canvas.
    canvas.save();
    // The drawing turns about the tile's centre.
    canvas.translate(w / 2, w / 2);
    canvas.rotate(angle_);
    canvas.translate(-w / 2, -w / 2);

    canvas.setLineWidth(1);
    canvas.setStrokeColor(outerCircleColor());
    // Inset by 1 point, so the 1-point stroke stays within the bounds.
    canvas.addEllipse({1, 1, w - 2, h - 2});
    canvas.strokePath();

    const ui::Color inner = innerCircleColor();
    // The default status returns the clear colour, whose alpha is 0, so no disc is drawn.
    if (inner.alpha > 0) {
        const double r = centerRatio();
        canvas.setFillColor(inner);
        // The disc is centred by offsetting half of what the ratio leaves. For example, with w = h
        // = 60 and r = 0.4, the origin is 30·0.6+1 = 19 and the size is 24−2 = 22.
        canvas.addEllipse({(w / 2) * (1 - r) + 1, (h / 2) * (1 - r) + 1, r * w - 2, r * h - 2});
        canvas.fillPath();
    }
    canvas.restore();
}
