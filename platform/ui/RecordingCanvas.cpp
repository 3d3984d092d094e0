#include "platform/ui/RecordingCanvas.h"

#include "platform/ui/Image.h"

namespace ui {

std::vector<CanvasOp> RecordingCanvas::opsOf(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) out.push_back(op);
    return out;
}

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

} // namespace ui
