/*
 * Records each drawing call as a CanvasOp appended to ops_. push builds the op from its kind and
 * numbers, and each method then fills in whatever colour, rule, text, font, image or tint its call
 * carries. The numbers follow the layouts given in the CanvasOp comment, built from rectArgs plus
 * any extra values. opsOf filters the recording by kind so it can be inspected.
 */
#include "platform/ui/RecordingCanvas.h"

#include "platform/ui/Image.h"

namespace ui {

// Copies the matching ops, so the result stays valid after later calls or take(). An empty
// recording, or a kind never recorded, gives an empty vector.
std::vector<CanvasOp> RecordingCanvas::opsOf(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Returns the op just appended so that callers can set its extra fields in one expression. The
// reference is good only until the next push, because push_back may reallocate ops_.
CanvasOp& RecordingCanvas::push(CanvasOp::Kind kind, std::vector<double> args) {
    CanvasOp op{kind};
    op.args = std::move(args);
    ops_.push_back(std::move(op));
    return ops_.back();
}

void RecordingCanvas::setLineCap(LineCap cap) { push(CanvasOp::Kind::lineCap).cap = cap; }
void RecordingCanvas::setLineJoin(LineJoin join) { push(CanvasOp::Kind::lineJoin).join = join; }
void RecordingCanvas::setStrokeColor(const Color& color) { push(CanvasOp::Kind::strokeColor).color = color; }
void RecordingCanvas::setFillColor(const Color& color) { push(CanvasOp::Kind::fillColor).color = color; }
void RecordingCanvas::fillPath(FillRule rule) { push(CanvasOp::Kind::fillPath).rule = rule; }
void RecordingCanvas::clip(FillRule rule) { push(CanvasOp::Kind::clip).rule = rule; }

void RecordingCanvas::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                               TextAlignment alignment) {
    CanvasOp& op = push(CanvasOp::Kind::text, rectArgs(rect));
    op.text = text;
    op.font = font;
    op.color = color;
    op.alignment = alignment;
}

void RecordingCanvas::drawImage(const std::shared_ptr<const Image>& image, const Rect& rect) {
    push(CanvasOp::Kind::image, rectArgs(rect)).image = image;
}

void RecordingCanvas::addRoundedRect(const Rect& r, double radius) {
    auto args = rectArgs(r);
    args.push_back(radius);
    push(CanvasOp::Kind::roundedRect, std::move(args));
}

// The destination rect comes first and the source second, eight numbers in all. For example, rect
// (0,0,10,10) and source (5,5,2,2) record [0,0,10,10,5,5,2,2].
void RecordingCanvas::drawImagePart(const std::shared_ptr<const Image>& image, const Rect& source, const Rect& rect,
                                    const std::optional<Color>& tint) {
    auto args = rectArgs(rect);
    for (double v : rectArgs(source)) args.push_back(v);
    CanvasOp& op = push(CanvasOp::Kind::imagePart, std::move(args));
    op.image = image;
    op.tint = tint;
}

// Rect, then start point, then end point: eight numbers. The colours go in the op's colors list
// rather than in args.
void RecordingCanvas::fillGradient(const Rect& rect, const std::vector<Color>& colors, Point start, Point end) {
    auto args = rectArgs(rect);
    args.insert(args.end(), {start.x, start.y, end.x, end.y});
    push(CanvasOp::Kind::gradient, std::move(args)).colors = colors;
}

// The args end with the corner radius, then blur, then the offset's width and height.
void RecordingCanvas::drawShadow(const Rect& rect, double cornerRadius, const Color& color, double blur, Size offset) {
    auto args = rectArgs(rect);
    args.insert(args.end(), {cornerRadius, blur, offset.width, offset.height});
    push(CanvasOp::Kind::shadow, std::move(args)).color = color;
}

} // namespace ui
