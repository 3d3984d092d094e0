#pragma once

#include "platform/ui/Canvas.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// One recorded drawing call: its kind, its numbers in call order, and the
// colour, text, font or image it carries.
struct CanvasOp {
    enum class Kind {
        save, restore, translate, rotate, scale, concat, alpha,
        lineWidth, lineCap, lineJoin, strokeColor, fillColor,
        moveTo, lineTo, arc, ellipse, rect, roundedRect, closePath,
        fillPath, strokePath, clip, fillRect, text, image, imagePart, gradient, shadow
    };

    Kind kind;
    // Points as x, y; rects as x, y, w, h; arc as cx, cy, r, start, end,
    // clockwise; rounded rect as the rect, radius; concat as a, b, c, d, tx,
    // ty; image part as the rect, then the source; gradient as the rect,
    // start, end; shadow as the rect, radius, blur, offset.
    std::vector<double> args;
    Color color{};
    // The tint of an image part (none: drawn as it is); the gradient's colours.
    std::optional<Color> tint;
    std::vector<Color> colors;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    FillRule rule = FillRule::nonZero;
    std::string text;
    Font font{};
    TextAlignment alignment = TextAlignment::left;
    std::shared_ptr<const Image> image;
};

using Drawing = std::vector<CanvasOp>;

// A canvas that keeps every call, for tests, for views' contents and for
// image contexts; a renderer replays it.
class RecordingCanvas final : public Canvas {
public:
    const Drawing& ops() const { return ops_; }
    Drawing take() { return std::move(ops_); }
    // The recorded calls of one kind, in order.
    std::vector<CanvasOp> opsOf(CanvasOp::Kind kind) const;

    void save() override { push(CanvasOp::Kind::save); }
    void restore() override { push(CanvasOp::Kind::restore); }
    void translate(double x, double y) override { push(CanvasOp::Kind::translate, {x, y}); }
    void rotate(double radians) override { push(CanvasOp::Kind::rotate, {radians}); }
    void scale(double sx, double sy) override { push(CanvasOp::Kind::scale, {sx, sy}); }
    void concat(const AffineTransform& t) override { push(CanvasOp::Kind::concat, {t.a, t.b, t.c, t.d, t.tx, t.ty}); }
    void multiplyAlpha(double alpha) override { push(CanvasOp::Kind::alpha, {alpha}); }

    void setLineWidth(double width) override { push(CanvasOp::Kind::lineWidth, {width}); }
    void setLineCap(LineCap cap) override;
    void setLineJoin(LineJoin join) override;
    void setStrokeColor(const Color& color) override;
    void setFillColor(const Color& color) override;

    void moveTo(Point p) override { push(CanvasOp::Kind::moveTo, {p.x, p.y}); }
    void lineTo(Point p) override { push(CanvasOp::Kind::lineTo, {p.x, p.y}); }
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) override {
        push(CanvasOp::Kind::arc, {center.x, center.y, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
    }
    void addEllipse(const Rect& r) override { push(CanvasOp::Kind::ellipse, rectArgs(r)); }
    void addRect(const Rect& r) override { push(CanvasOp::Kind::rect, rectArgs(r)); }
    void addRoundedRect(const Rect& r, double radius) override;
    void closePath() override { push(CanvasOp::Kind::closePath); }

    void fillPath(FillRule rule) override;
    void strokePath() override { push(CanvasOp::Kind::strokePath); }
    void clip(FillRule rule) override;

    void fillRect(const Rect& r) override { push(CanvasOp::Kind::fillRect, rectArgs(r)); }
    void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                  TextAlignment alignment) override;
    void drawImage(const std::shared_ptr<const Image>& image, const Rect& rect) override;
    void drawImagePart(const std::shared_ptr<const Image>& image, const Rect& source, const Rect& rect,
                       const std::optional<Color>& tint) override;
    void fillGradient(const Rect& rect, const std::vector<Color>& colors, Point start, Point end) override;
    void drawShadow(const Rect& rect, double cornerRadius, const Color& color, double blur, Size offset) override;

private:
    static std::vector<double> rectArgs(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
    CanvasOp& push(CanvasOp::Kind kind, std::vector<double> args = {});

    Drawing ops_;
};

} // namespace ui
