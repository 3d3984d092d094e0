/*
 * Declares a `ui::Canvas` that draws straight onto a QPainter it borrows. Path calls build one
 * pending path, and each fill, stroke or clip uses it up. The fill colour is kept beside the
 * painter's brush and re-read from it on restore. `play` replays a recorded `ui::Drawing` through
 * the same overrides.
 */
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/RecordingCanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace desktop {

// The kit's canvas on a QPainter: paths antialiased, text in the CJK font,
// images from their pixels, encoded bytes or recorded drawing. Colours, line
// style, opacity, transform and clip live in the painter's saved state.
class PainterCanvas final : public ui::Canvas {
public:
    // Sets the painter's render hints, pen and brush at once, replacing whatever the caller had
    // set on it.
    explicit PainterCanvas(QPainter& painter);

    void save() override;
    void restore() override;
    void translate(double x, double y) override;
    void rotate(double radians) override;
    void scale(double sx, double sy) override;
    void concat(const ui::AffineTransform& transform) override;
    void multiplyAlpha(double alpha) override;

    void setLineWidth(double width) override;
    void setLineCap(ui::LineCap cap) override;
    void setLineJoin(ui::LineJoin join) override;
    void setStrokeColor(const ui::Color& color) override;
    void setFillColor(const ui::Color& color) override;

    void moveTo(ui::Point p) override;
    void lineTo(ui::Point p) override;
    void addArc(ui::Point center, double radius, double startAngle, double endAngle, bool clockwise) override;
    void addEllipse(const ui::Rect& inRect) override;
    void addRect(const ui::Rect& rect) override;
    void addRoundedRect(const ui::Rect& rect, double radius) override;
    void closePath() override;

    void fillPath(ui::FillRule rule) override;
    void strokePath() override;
    void clip(ui::FillRule rule) override;

    void fillRect(const ui::Rect& rect) override;
    void drawText(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color,
                  ui::TextAlignment alignment) override;
    void drawImage(const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect) override;
    // Answers the point moved onto the nearest device pixel under the painter's current transform,
    // or unchanged when that transform rotates or skews.
    ui::Point pixelAligned(ui::Point p) const override;
    void drawImagePart(const std::shared_ptr<const ui::Image>& image, const ui::Rect& source, const ui::Rect& rect,
                       const std::optional<ui::Color>& tint) override;
    void fillGradient(const ui::Rect& rect, const std::vector<ui::Color>& colors, ui::Point start,
                      ui::Point end) override;
    void drawShadow(const ui::Rect& rect, double cornerRadius, const ui::Color& color, double blur,
                    ui::Size offset) override;

    // Plays a recorded drawing into this canvas.
    void play(const ui::Drawing& drawing);

private:
    // Gives up the pending path with the rule set and leaves an empty one in its place.
    QPainterPath takePath(ui::FillRule rule);

    // Borrowed: the painter must outlive this canvas.
    QPainter& painter_;
    // The path being built. It is not part of the painter's state, so save and restore leave it as
    // it is.
    QPainterPath path_;
    // The colour every fill uses, kept equal to the painter's brush colour.
    QColor fill_{Qt::black};
};

} // namespace desktop
