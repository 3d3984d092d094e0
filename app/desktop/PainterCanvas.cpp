/*
 * Implements the kit's canvas on a QPainter the caller lends it. Transform, opacity and line-style
 * calls change the painter's state directly, while path calls build up `path_` until `fillPath`,
 * `strokePath` or `clip` takes it and leaves it empty. The fill colour lives both in `fill_`,
 * which every fill uses, and in the painter's brush, which `restore` reads back so the two stay
 * equal after a pop. `play` replays a recorded drawing by sending each op to these same methods.
 * Images are drawn from `toQImage`'s pixels, and images with cap insets are handed to
 * `ImagePainter::drawParts` with this canvas.
 */
#include "app/desktop/PainterCanvas.h"

#include "app/desktop/QtConvert.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePainter.h"

#include <QLinearGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

// The sweep of one whole circle in radians; `addArc` draws any sweep of this size or more as
// exactly one turn.
constexpr double twoPi = 2 * std::numbers::pi;

// Qt takes angles in degrees and the kit gives radians: π/2 becomes 90.
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// `butt`, and any value the switch does not list, reach the final return, so every value gets a
// cap style.
Qt::PenCapStyle toQt(ui::LineCap cap) {
    switch (cap) {
    case ui::LineCap::round: return Qt::RoundCap;
    case ui::LineCap::square: return Qt::SquareCap;
    case ui::LineCap::butt: break;
    }
    return Qt::FlatCap;
}

// `miter`, and any value the switch does not list, reach the final return as `MiterJoin`.
Qt::PenJoinStyle toQt(ui::LineJoin join) {
    switch (join) {
    case ui::LineJoin::round: return Qt::RoundJoin;
    case ui::LineJoin::bevel: return Qt::BevelJoin;
    case ui::LineJoin::miter: break;
    }
    return Qt::MiterJoin;
}

} // namespace

// Overwrites the painter's pen, brush and hints with the kit's starting state: a black pen 1 point
// wide with flat caps and miter joins, and a black fill.
PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(fill_);
}

void PainterCanvas::save() { painter_.save(); }
// The painter's restore brings back the brush but not the separate `fill_`, so `fill_` is read
// back from the brush; otherwise a fill colour set between save and restore would still be used
// after it.
void PainterCanvas::restore() {
    painter_.restore();
    fill_ = painter_.brush().color();
}
void PainterCanvas::translate(double x, double y) { painter_.translate(x, y); }
void PainterCanvas::rotate(double radians) { painter_.rotate(degrees(radians)); }
void PainterCanvas::scale(double sx, double sy) { painter_.scale(sx, sy); }
void PainterCanvas::concat(const ui::AffineTransform& t) {
    painter_.setTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
}
// Multiplies rather than sets, so nested alphas compound: 0.5 inside 0.5 gives 0.25. Each factor
// is held to [0, 1], so opacity can only fall until a restore.
void PainterCanvas::multiplyAlpha(double alpha) { painter_.setOpacity(painter_.opacity() * std::clamp(alpha, 0.0, 1.0)); }

// A negative width becomes 0, which Qt draws as a cosmetic pen one device pixel wide.
void PainterCanvas::setLineWidth(double width) {
    QPen pen = painter_.pen();
    pen.setWidthF(std::max(0.0, width));
    painter_.setPen(pen);
}
void PainterCanvas::setLineCap(ui::LineCap cap) {
    QPen pen = painter_.pen();
    pen.setCapStyle(toQt(cap));
    painter_.setPen(pen);
}
void PainterCanvas::setLineJoin(ui::LineJoin join) {
    QPen pen = painter_.pen();
    pen.setJoinStyle(toQt(join));
    painter_.setPen(pen);
}
// Only the colour changes; the width, cap and join set earlier stay on the pen.
void PainterCanvas::setStrokeColor(const ui::Color& color) {
    QPen pen = painter_.pen();
    pen.setColor(toQColor(color));
    painter_.setPen(pen);
}
// Both copies are set: `fill_` for the fills here, the brush for `restore` to read back.
void PainterCanvas::setFillColor(const ui::Color& color) {
    fill_ = toQColor(color);
    painter_.setBrush(fill_);
}

// The point is stored as given; the painter's transform is applied when the path is filled,
// stroked or clipped, so a transform change before then moves the whole path.
void PainterCanvas::moveTo(ui::Point p) { path_.moveTo(p.x, p.y); }
void PainterCanvas::lineTo(ui::Point p) { path_.lineTo(p.x, p.y); }

// The sweep is normalised to the asked direction. A sweep of a full turn or more is drawn as
// exactly one turn; otherwise it is wrapped into [0, 2π) clockwise or (−2π, 0] anticlockwise.
void PainterCanvas::addArc(ui::Point c, double r, double startAngle, double endAngle, bool clockwise) {
    // The kit's angles grow towards +y (clockwise on screen); Qt's grow
    // towards -y.
    double sweep = endAngle - startAngle;
    if (std::fabs(sweep) >= twoPi) {
        sweep = clockwise ? twoPi : -twoPi;
    } else if (clockwise) {
        // Example: start 0, end −π/2, clockwise: the sweep −π/2 wraps to 3π/2, three quarters of a
        // turn clockwise.
        sweep = std::fmod(std::fmod(sweep, twoPi) + twoPi, twoPi);
    } else {
        // Example: start 0, end π/2, anticlockwise: −π/2 wraps to 3π/2 and is negated to −3π/2.
        sweep = -std::fmod(std::fmod(-sweep, twoPi) + twoPi, twoPi);
    }
    // Qt places an arc by the bounding box of its ellipse, here the circle's square.
    const QRectF box(c.x - r, c.y - r, 2 * r, 2 * r);
    // On an empty path, `arcTo` would join the current point (0, 0) to the arc's start.
    // `arcMoveTo` puts the current point on that start first. On a non-empty path the straight
    // join from the current point is kept.
    if (path_.elementCount() == 0) path_.arcMoveTo(box, -degrees(startAngle));
    // Both angles are negated for Qt's anticlockwise angles: a clockwise sweep of π/2 becomes −90
    // degrees.
    path_.arcTo(box, -degrees(startAngle), -degrees(sweep));
}

void PainterCanvas::addEllipse(const ui::Rect& r) { path_.addEllipse(toQRect(r)); }
void PainterCanvas::addRect(const ui::Rect& r) { path_.addRect(toQRect(r)); }
// The radius is held to half the shorter side, so corners never overlap: a 100×20 rectangle with
// radius 15 is drawn with 10. A negative radius gives square corners; `fabs` keeps the limit
// positive for a rectangle of negative size.
void PainterCanvas::addRoundedRect(const ui::Rect& r, double radius) {
    const double limit = std::min(std::fabs(r.size.width), std::fabs(r.size.height)) / 2;
    const double clamped = std::clamp(radius, 0.0, limit);
    path_.addRoundedRect(toQRect(r), clamped, clamped);
}
void PainterCanvas::closePath() { path_.closeSubpath(); }

// Hands the pending path out with its fill rule set and leaves `path_` empty, so each fill, stroke
// or clip uses up the path and the next one starts fresh.
QPainterPath PainterCanvas::takePath(ui::FillRule rule) {
    QPainterPath path = std::move(path_);
    path_ = QPainterPath();
    path.setFillRule(rule == ui::FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return path;
}

void PainterCanvas::fillPath(ui::FillRule rule) { painter_.fillPath(takePath(rule), fill_); }
// A stroke ignores the fill rule, so any rule would do; the pen carries the line settings made
// earlier.
void PainterCanvas::strokePath() { painter_.strokePath(takePath(ui::FillRule::nonZero), painter_.pen()); }
// The new clip is intersected with the current one, so clipping only narrows it until a restore.
void PainterCanvas::clip(ui::FillRule rule) { painter_.setClipPath(takePath(rule), Qt::IntersectClip); }

// Fills with `fill_` directly and leaves the pending path as it was.
void PainterCanvas::fillRect(const ui::Rect& r) { painter_.fillRect(toQRect(r), fill_); }

// Draws one line vertically centred in `rect`; empty text draws nothing.
void PainterCanvas::drawText(const std::string& text, const ui::Rect& rect, const ui::Font& font,
                             const ui::Color& color, ui::TextAlignment alignment) {
    if (text.empty()) return;
    // One line as the kit laid it out: never wrapped again (a few hundredths
    // of a point of difference in the drawn advance would push its end
    // onto a line of its own, out of sight) nor cut at the rectangle.
    int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    switch (alignment) {
    case ui::TextAlignment::left: flags |= Qt::AlignLeft; break;
    case ui::TextAlignment::center: flags |= Qt::AlignHCenter; break;
    case ui::TextAlignment::right: flags |= Qt::AlignRight; break;
    }
    // Qt takes the text colour from the pen, so the pen is changed inside a save and restore and
    // the stroke pen comes back unchanged.
    painter_.save();
    painter_.setFont(toQFont(font));
    painter_.setPen(toQColor(color));
    painter_.drawText(toQRect(rect), flags, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.restore();
}

// A null image draws nothing. An image with no cap insets is stretched whole into `rect`, using
// its full size in points as the source. An image with insets is split by `ImagePainter`.
void PainterCanvas::drawImage(const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect) {
    if (!image) return;
    if (image->capInsets() == ui::EdgeInsets{}) {
        const ui::Size size = image->size();
        drawImagePart(image, {0, 0, size.width, size.height}, rect, std::nullopt);
        return;
    }
    ui::ImagePainter::drawParts(*this, image, rect, std::nullopt);
}

// Moves a point so that it lands on a whole device pixel under the current transform and answers
// it in user space. Example: scale 2, dx 0.3, x 1.2 maps to 2.7, rounds to 3, and comes back as
// 1.35. A rotating, skewing or zero-scale transform returns the point unchanged.
ui::Point PainterCanvas::pixelAligned(ui::Point p) const {
    const QTransform t = painter_.transform();
    if (t.m12() != 0 || t.m21() != 0 || t.m11() == 0 || t.m22() == 0) return p;
    return {(std::round(p.x * t.m11() + t.dx()) - t.dx()) / t.m11(),
            (std::round(p.y * t.m22() + t.dy()) - t.dy()) / t.m22()};
}

// `source` is in points and is scaled by the pixels' device pixel ratio: at ratio 2, source (1, 1,
// 4, 4) reads pixels (2, 2, 8, 8). Missing pixels draw nothing.
void PainterCanvas::drawImagePart(const std::shared_ptr<const ui::Image>& image, const ui::Rect& source,
                                  const ui::Rect& rect, const std::optional<ui::Color>& tint) {
    const QImage pixels = toQImage(image);
    if (pixels.isNull()) return;
    const double ratio = pixels.devicePixelRatio();
    const QRectF from(source.origin.x * ratio, source.origin.y * ratio, source.size.width * ratio,
                      source.size.height * ratio);
    if (!tint) {
        painter_.drawImage(toQRect(rect), pixels, from);
        return;
    }
    // With a tint, the part is copied out, widened to whole pixels. Filling it in SourceIn mode
    // keeps each pixel's alpha but gives it the tint's colour, so the image acts as a mask.
    QImage shape = pixels.copy(from.toAlignedRect());
    shape.setDevicePixelRatio(1);
    QPainter tinter(&shape);
    tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tinter.fillRect(shape.rect(), toQColor(*tint));
    tinter.end();
    painter_.drawImage(toQRect(rect), shape);
}

// Colours are spread evenly from `start` to `end`: three colours sit at 0, 0.5 and 1. A single
// colour is the only stop, so the whole rectangle takes it. An empty list draws nothing.
void PainterCanvas::fillGradient(const ui::Rect& rect, const std::vector<ui::Color>& colors, ui::Point start,
                                 ui::Point end) {
    if (colors.empty()) return;
    QLinearGradient gradient(start.x, start.y, end.x, end.y);
    if (colors.size() == 1) {
        gradient.setColorAt(0, toQColor(colors.front()));
    } else {
        for (std::size_t i = 0; i < colors.size(); ++i)
            gradient.setColorAt(static_cast<double>(i) / static_cast<double>(colors.size() - 1), toQColor(colors[i]));
    }
    painter_.fillRect(toQRect(rect), gradient);
}

// The shape is moved by `offset`. The blur becomes ceil(blur) rings, at least 1 and at most 8,
// each carrying alpha/steps, so where they overlap towards the middle the colour builds up.
void PainterCanvas::drawShadow(const ui::Rect& rect, double cornerRadius, const ui::Color& color, double blur,
                               ui::Size offset) {
    const ui::Rect moved{rect.origin.x + offset.width, rect.origin.y + offset.height, rect.size.width,
                         rect.size.height};
    // A blur drawn as a few rings growing outwards and fading.
    const int steps = std::clamp(static_cast<int>(std::ceil(blur)), 1, 8);
    const double grow = blur / steps;
    QColor ring = toQColor(color);
    ring.setAlphaF(ring.alphaF() / steps);
    painter_.save();
    painter_.setPen(Qt::NoPen);
    for (int i = steps; i >= 1; --i) {
        // The rings run from blur/2 outside the shape inwards in steps of `grow`. Blur 4 gives
        // rings at +2, +1, 0 and −1. A blur of 0 or less gives one ring on the shape itself at
        // full alpha.
        const double by = blur > 0 ? grow * i - blur / 2 : 0;
        const QRectF r = toQRect(moved).adjusted(-by, -by, by, by);
        // The corner radius follows the ring's growth and is held to [0, half its shorter side],
        // so the inner rings get tighter corners.
        const double radius = std::clamp(cornerRadius + by, 0.0, std::min(r.width(), r.height()) / 2);
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        painter_.fillPath(path, ring);
    }
    painter_.restore();
}

// Each op reads its numbers by position, and a missing one reads as 0.0, so a short op draws with
// zeros instead of reading past its arguments. The first four always form `rect`, used by the ops
// that take one.
void PainterCanvas::play(const ui::Drawing& drawing) {
    using K = ui::CanvasOp::Kind;
    for (const ui::CanvasOp& op : drawing) {
        const auto& a = op.args;
        const auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : 0.0; };
        const ui::Rect rect{arg(0), arg(1), arg(2), arg(3)};
        switch (op.kind) {
        case K::save: save(); break;
        case K::restore: restore(); break;
        case K::translate: translate(arg(0), arg(1)); break;
        case K::rotate: rotate(arg(0)); break;
        case K::scale: scale(arg(0), arg(1)); break;
        case K::concat: concat({arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)}); break;
        case K::alpha: multiplyAlpha(arg(0)); break;
        case K::lineWidth: setLineWidth(arg(0)); break;
        case K::lineCap: setLineCap(op.cap); break;
        case K::lineJoin: setLineJoin(op.join); break;
        case K::strokeColor: setStrokeColor(op.color); break;
        case K::fillColor: setFillColor(op.color); break;
        case K::moveTo: moveTo({arg(0), arg(1)}); break;
        case K::lineTo: lineTo({arg(0), arg(1)}); break;
        // Arguments: centre x and y, radius, start and end angles, then a non-zero value for
        // clockwise.
        case K::arc: addArc({arg(0), arg(1)}, arg(2), arg(3), arg(4), arg(5) != 0); break;
        case K::ellipse: addEllipse(rect); break;
        case K::rect: addRect(rect); break;
        case K::roundedRect: addRoundedRect(rect, arg(4)); break;
        case K::closePath: closePath(); break;
        case K::fillPath: fillPath(op.rule); break;
        case K::strokePath: strokePath(); break;
        case K::clip: clip(op.rule); break;
        case K::fillRect: fillRect(rect); break;
        case K::text: drawText(op.text, rect, op.font, op.color, op.alignment); break;
        case K::image: drawImage(op.image, rect); break;
        // Arguments 4 to 7 are the source rectangle within the image, in points.
        case K::imagePart: drawImagePart(op.image, {arg(4), arg(5), arg(6), arg(7)}, rect, op.tint); break;
        case K::gradient: fillGradient(rect, op.colors, {arg(4), arg(5)}, {arg(6), arg(7)}); break;
        // Argument 4 is the corner radius, 5 the blur and 6 to 7 the offset.
        case K::shadow: drawShadow(rect, arg(4), op.color, arg(5), {arg(6), arg(7)}); break;
        }
    }
}

} // namespace desktop
