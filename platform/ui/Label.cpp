#include "platform/ui/Label.h"

#include "platform/ui/TextMetrics.h"

namespace ui {

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    text_ = text ? text->string() : std::string();
    attributed_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    lines_ = lines;
    setNeedsDisplay();
}

Size Label::sizeThatFits(Size) const { return TextMetrics::measure(text_, font_); }

void Label::draw(Canvas& canvas, const Rect& rect) {
    if (!attributed_) {
        canvas.drawText(text_, rect, font_, textColor_, alignment_);
        return;
    }
    for (const auto& run : attributed_->runs())
        canvas.drawText(run.text, rect, run.font.value_or(font_), run.color.value_or(textColor_), alignment_);
}

} // namespace ui
