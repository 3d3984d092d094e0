/*
 * Draws plain or attributed text, laid out by the shared TextLayout with the label's font, line
 * count and break mode. Setters that affect layout go through textChanged, which drops the single
 * cached TextBlock and requests a redraw. Colour and alignment changes only redraw, since layout
 * does not depend on them. layoutFor caches one block keyed by width and layout identity, so
 * sizeThatFits and draw share work when they ask for the same width.
 */
#include "platform/ui/Label.h"

#include <cmath>

namespace ui {

// Labels take no touches by default, so hit-testing passes over them to the view behind.
Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::textChanged() {
    cache_.reset();
    setNeedsDisplay();
}

void Label::setText(std::string text) {
    // With attributed text set, this never returns early, so plain text always replaces the
    // attributed text.
    if (!attributed_ && text == text_) return;
    text_ = std::move(text);
    attributed_.reset();
    textChanged();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    // text_ mirrors the attributed characters, and clearing with nullopt leaves it empty.
    text_ = text ? text->string() : std::string();
    attributed_ = std::move(text);
    textChanged();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    textChanged();
}

void Label::setTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    if (lines == lines_) return;
    lines_ = lines;
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    textChanged();
}

const TextBlock& Label::layoutFor(double width) const {
    const TextLayout& layout = TextLayout::shared();
    // Keyed on the shared layout's address as well, so a different shared layout forces a fresh
    // layout; alternating widths re-lay-out each time.
    if (cache_ && cache_->width == width && cache_->layout == &layout) return cache_->block;
    TextBlock block = attributed_ ? layout.layout(attributed_->runs(), font_, width, lines_, lineBreakMode_)
                                  : layout.layout(text_, font_, width, lines_, lineBreakMode_);
    cache_ = Cached{width, &layout, std::move(block)};
    return cache_->block;
}

// One line keeps its whole width; more lines wrap at the width asked.
Size Label::sizeThatFits(Size size) const {
    const TextBlock& block = layoutFor(lines_ == 1 ? 0 : size.width);
    return {std::ceil(block.size.width), std::ceil(block.size.height)};
}

void Label::draw(Canvas& canvas, const Rect& rect) {
    const TextBlock& block = layoutFor(rect.size.width);
    const TextLayout& layout = TextLayout::shared();
    // The block is centred vertically; a block taller than rect gets a negative offset and starts
    // above it.
    double y = rect.minY() + (rect.size.height - block.size.height) / 2;
    for (const TextBlock::Line& line : block.lines) {
        double x = rect.minX();
        // Alignment is applied per line, using that line's own width.
        if (alignment_ == TextAlignment::center) x += (rect.size.width - line.width) / 2;
        if (alignment_ == TextAlignment::right) x += rect.size.width - line.width;
        for (const TextBlock::Piece& piece : line.pieces) {
            if (piece.text.empty()) continue;
            // Pieces of different fonts share the line's baseline.
            const double top = y + line.baseline - layout.baseline(piece.font);
            canvas.drawText(piece.text, {x + piece.x, top, piece.width, layout.lineHeight(piece.font)}, piece.font,
                            piece.color.value_or(textColor_), TextAlignment::left);
        }
        // Lines stack by their own heights, which may differ with mixed fonts.
        y += line.height;
    }
}

} // namespace ui
