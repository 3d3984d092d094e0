#pragma once

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class FillRule { nonZero, evenOdd };
enum class TextAlignment { left, center, right };

// Where custom-drawn views and image contexts draw. A path is built with the
// path calls and consumed by fill, stroke or clip; state (colours, line
// style, transform, clip) is saved and restored as a stack.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double x, double y) = 0;
    virtual void rotate(double radians) = 0;
    virtual void scale(double sx, double sy) = 0;
    // Applies `transform` before the current transform (as translate, rotate
    // and scale do).
    virtual void concat(const AffineTransform& transform) = 0;
    // Multiplies the opacity of everything drawn from now on (part of the
    // saved state): views fade with their ancestors.
    virtual void multiplyAlpha(double alpha) = 0;

    virtual void setLineWidth(double width) = 0;
    virtual void setLineCap(LineCap cap) = 0;
    virtual void setLineJoin(LineJoin join) = 0;
    virtual void setStrokeColor(const Color& color) = 0;
    virtual void setFillColor(const Color& color) = 0;

    virtual void moveTo(Point p) = 0;
    virtual void lineTo(Point p) = 0;
    // An arc around `center` from `startAngle` to `endAngle` (radians, 0 along
    // +x, growing towards +y); a line joins the current point to its start.
    virtual void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) = 0;
    virtual void addEllipse(const Rect& inRect) = 0;
    virtual void addRect(const Rect& rect) = 0;
    // A rectangle with circular corners of `radius` (clamped to half the
    // shorter side).
    virtual void addRoundedRect(const Rect& rect, double radius) = 0;
    virtual void closePath() = 0;

    virtual void fillPath(FillRule rule = FillRule::nonZero) = 0;
    virtual void strokePath() = 0;
    // Intersects the clip with the current path.
    virtual void clip(FillRule rule = FillRule::nonZero) = 0;

    virtual void fillRect(const Rect& rect) = 0;
    // One line of text, aligned in the rectangle, its baseline at the
    // rectangle's top plus the text layout's baseline for the font.
    virtual void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                          TextAlignment alignment) = 0;
    virtual void drawImage(const std::shared_ptr<const Image>& image, const Rect& rect) = 0;
    // The point moved to the nearest corner of a device pixel under the
    // current transform, so that shapes drawn side by side meet on whole
    // pixels (a shared edge inside a pixel lets the background through). A
    // canvas without pixels, or a transform that is not upright, leaves it.
    virtual Point pixelAligned(Point p) const { return p; }
    // The part `source` of the image (in the image's points) into `rect`;
    // with a tint, the image's shape filled with the tint colour (template
    // images).
    virtual void drawImagePart(const std::shared_ptr<const Image>& image, const Rect& source, const Rect& rect,
                               const std::optional<Color>& tint) = 0;
    // Fills the rectangle (within the clip) with a gradient from `start` to
    // `end` through the colours, evenly spaced.
    virtual void fillGradient(const Rect& rect, const std::vector<Color>& colors, Point start, Point end) = 0;
    // The blurred shadow of a rounded rectangle, moved by `offset`.
    virtual void drawShadow(const Rect& rect, double cornerRadius, const Color& color, double blur, Size offset) = 0;
};

} // namespace ui
