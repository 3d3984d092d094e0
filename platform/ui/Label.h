#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace ui {

// Read-only text. Setting the plain text drops attributed text and the
// other way round; text() is always what is shown. The text is laid out by
// the shared text layout: broken into at most numberOfLines lines by the
// line break mode (the last one shortened when text is left over), the runs
// of attributed text one after another, aligned on each line and centred
// vertically. Labels take no touches unless told to.
class Label : public View {
public:
    Label() : Label(Rect{}) {}
    explicit Label(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);

    // The lines as drawn in a width.
    const TextBlock& layoutFor(double width) const;

    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::left;
    int lines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::truncatingTail;
    struct Cached {
        double width;
        const TextLayout* layout;
        TextBlock block;
    };
    mutable std::optional<Cached> cache_;
    void textChanged();
};

} // namespace ui
