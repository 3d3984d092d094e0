#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// How text that does not fit is broken into lines and shortened.
enum class LineBreakMode { wordWrap, charWrap, clip, truncatingHead, truncatingTail, truncatingMiddle };

// Text laid out in lines. Each line holds pieces of one style each, placed
// one after another from x = 0; `baseline` is the distance from the line's
// top to its baseline.
struct TextBlock {
    struct Piece {
        std::string text;
        Font font;
        std::optional<Color> color;
        double x = 0;
        double width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        double width = 0;
        double height = 0;
        double baseline = 0;
    };
    std::vector<Line> lines;
    Size size;
};

// The text layout service: measures text in a font and breaks it into
// lines. Views lay their text out through the shared layout, so a front
// end that installs one backed by its own fonts paints what the views
// measured. The default is headless and deterministic: wide (CJK)
// characters are one font size wide, others 0.56 of it; a line is 1.2
// font sizes high with the baseline at 0.95.
class TextLayout {
public:
    virtual ~TextLayout() = default;

    // The advance of text drawn on one line. Adding characters to a text
    // never makes it narrower: where a line breaks and how much of a
    // shortened line is kept are found by halving, not character by character.
    virtual double width(std::string_view text, const Font& font) const = 0;
    virtual double lineHeight(const Font& font) const = 0;
    // From the top of a line to its baseline.
    virtual double baseline(const Font& font) const = 0;

    static const TextLayout& shared();
    // Null restores the default.
    static void setShared(std::shared_ptr<const TextLayout> layout);

    // Lays the runs out one after another (a run without a font takes
    // `font`), breaking lines at `maxWidth` (none when 0 or less) and
    // keeping at most `maxLines` (0: all). One line never wraps; the last
    // line kept is shortened with an ellipsis by a truncating mode when
    // text is left over.
    TextBlock layout(const std::vector<AttributedString::Run>& runs, const Font& font, double maxWidth, int maxLines,
                     LineBreakMode mode) const;
    TextBlock layout(const std::string& text, const Font& font, double maxWidth, int maxLines,
                     LineBreakMode mode) const;
    // Every line of the text (broken at newlines only), rounded up to whole
    // points; an empty text is one line high.
    Size measure(std::string_view text, const Font& font) const;
};

} // namespace ui
