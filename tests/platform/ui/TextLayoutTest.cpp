#include "PaintTestSupport.h"
#include "UiTest.h"

#include "platform/ui/Compositor.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <gmock/gmock.h>

namespace ui {
namespace {

using testing::describe;
using ::testing::ElementsAre;

// With the headless layout at size 10: a narrow character is 5.6 wide, a
// wide one 10; a line is 12 high with its baseline at 9.5.
class TextLayoutTest : public testing::UiTest {
protected:
    static std::vector<std::string> texts(Label& label) {
        RecordingCanvas canvas;
        label.draw(canvas, label.bounds());
        return describe(canvas.ops(), CanvasOp::Kind::text);
    }
};

TEST_F(TextLayoutTest, AttributedRunsAreLaidOneAfterAnotherOnACommonBaseline) {
    Label label(Rect{0, 0, 100, 24});
    AttributedString text("ab", Color::redColor(), Font::system(10));
    text.append("中", Color::rgba(0, 0, 1), Font::system(20));
    label.setAttributedText(text);
    EXPECT_THAT(texts(label), ElementsAre("text 0 9.5 11.2 12 rgba 1 0 0 1 'ab'", "text 11.2 0 20 24 rgba 0 0 1 1 '中'"));
    EXPECT_EQ(label.sizeThatFits({}), (Size{32, 24}));
}

TEST_F(TextLayoutTest, LinesWrapAlignAndTheLastOneKeptIsTruncatedAtTheTail) {
    Label label(Rect{0, 0, 45, 24});
    label.setFont(Font::system(10));
    label.setNumberOfLines(2);
    label.setText("一二三四五六七八九十");
    EXPECT_THAT(texts(label), ElementsAre("text 0 0 40 12 rgba 0 0 0 1 '一二三四'", "text 0 12 40 12 rgba 0 0 0 1 '五六七…'"));

    // Words stay whole; the spaces where a line breaks do not count.
    Label words(Rect{0, 0, 60, 40});
    words.setFont(Font::system(10));
    words.setNumberOfLines(0);
    words.setTextAlignment(TextAlignment::center);
    words.setText("hello world foo");
    EXPECT_THAT(texts(words), ElementsAre("text 16 8 28 12 rgba 0 0 0 1 'hello '", "text 4.8 20 50.4 12 rgba 0 0 0 1 'world foo'"));
    EXPECT_EQ(words.sizeThatFits({60, 0}), (Size{51, 24}));
    EXPECT_EQ(words.sizeThatFits({0, 0}), (Size{std::ceil(15 * 5.6), 12})) << "no width: one line";
}

TEST_F(TextLayoutTest, OneLineIsShortenedByItsBreakMode) {
    struct Case {
        LineBreakMode mode;
        const char* shown;
    };
    const Case cases[] = {
        {LineBreakMode::truncatingTail, "abc…"},
        {LineBreakMode::truncatingHead, "…hij"},
        {LineBreakMode::truncatingMiddle, "a…ij"},
        {LineBreakMode::clip, "abcde"},
        {LineBreakMode::wordWrap, "abcde"},
    };
    for (const Case& c : cases) {
        const TextBlock block = TextLayout::shared().layout("abcdefghij", Font::system(10), 30, 1, c.mode);
        ASSERT_EQ(block.lines.size(), 1u);
        std::string shown;
        for (const auto& piece : block.lines[0].pieces) shown += piece.text;
        EXPECT_EQ(shown, c.shown) << static_cast<int>(c.mode);
        EXPECT_LE(block.size.width, 30);
    }
    // Text that fits is left as it is; newlines open lines.
    EXPECT_EQ(TextLayout::shared().layout("ab\ncd", Font::system(10), 0, 0, LineBreakMode::truncatingTail).lines.size(), 2u);
}

TEST_F(TextLayoutTest, AnInstalledLayoutServiceMeasuresAndLaysOutLabels) {
    struct Monospace final : TextLayout {
        double width(std::string_view text, const Font&) const override { return static_cast<double>(text.size()); }
        double lineHeight(const Font&) const override { return 5; }
        double baseline(const Font&) const override { return 4; }
    };
    TextLayout::setShared(std::make_shared<Monospace>());
    Label label(Rect{0, 0, 10, 5});
    label.setText("abc");
    const Size fits = label.sizeThatFits({});
    const auto drawn = texts(label);
    TextLayout::setShared(nullptr);
    EXPECT_EQ(fits, (Size{3, 5}));
    EXPECT_THAT(drawn, ElementsAre("text 0 0 3 5 rgba 0 0 0 1 'abc'"));
    EXPECT_EQ(label.sizeThatFits({}), (Size{std::ceil(3 * 17 * 0.56), std::ceil(17 * 1.2)})) << "the default is back";
}

TEST_F(TextLayoutTest, TextIsMeasuredAsDrawnWhereAdvancesDoNotAddUp) {
    // Kerning: each pair of neighbours draws 1 narrower than the two apart,
    // so single characters add up to more than the text they make.
    struct Kerned final : TextLayout {
        double width(std::string_view text, const Font&) const override {
            double n = 0;
            for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            return n == 0 ? 0 : 10 * n - (n - 1);
        }
        double lineHeight(const Font&) const override { return 12; }
        double baseline(const Font&) const override { return 10; }
    };
    TextLayout::setShared(std::make_shared<Kerned>());
    struct Case {
        const char* text;
        double width;
        int lines;
        const char* shown;
    } cases[] = {
        {"10.00", 0, 1, "10.00"},    // a label as wide as its text (46) shows all of it
        {"10.00", 45, 1, "10.…"},    // one short: cut, the ellipsis counted as drawn
        {"abcde", 30, 0, "abc|de"},  // three fit on a line (28), not four (37)
        {"abcdefgh", 37, 1, "abc…"}, // four with the ellipsis: 37
    };
    for (const Case& c : cases) {
        Label label;
        label.setText(c.text);
        label.setNumberOfLines(c.lines);
        label.setFrame({0, 0, c.width > 0 ? c.width : label.sizeThatFits({}).width, 12.0 * 2});
        std::string drawn;
        for (const auto& line : label.layoutFor(label.bounds().size.width).lines) {
            if (!drawn.empty()) drawn += "|";
            for (const auto& piece : line.pieces) drawn += piece.text;
        }
        EXPECT_EQ(drawn, c.shown) << c.text << " at " << c.width;
    }
    TextLayout::setShared(nullptr);
}

// Long texts: each line and each shortened line is found with a number of
// measures that grows with the log of its length, not one measure a
// character (a front end's measure shapes the whole text each time).
TEST_F(TextLayoutTest, LongTextIsMeasuredAboutOncePerCharacter) {
    struct Counting final : TextLayout {
        mutable std::size_t measured = 0; // characters measured in all
        double width(std::string_view text, const Font&) const override {
            double characters = 0;
            for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            measured += static_cast<std::size_t>(characters);
            return 10 * characters;
        }
        double lineHeight(const Font&) const override { return 12; }
        double baseline(const Font&) const override { return 10; }
    };
    auto counting = std::make_shared<Counting>();
    TextLayout::setShared(counting);
    auto shown = [](const TextBlock::Line& line) {
        std::string text;
        for (const auto& piece : line.pieces) text += piece.text;
        return text;
    };
    std::string words;
    for (int i = 0; i < 400; ++i) words += "abcdefgh ";
    const std::string letters(3000, 'a');
    const TextBlock wrapped = TextLayout::shared().layout(words, Font::system(10), 95, 0, LineBreakMode::wordWrap);
    const TextBlock wide = TextLayout::shared().layout(letters, Font::system(10), 10000, 0, LineBreakMode::charWrap);
    struct Case {
        LineBreakMode mode;
        const char* shown;
    };
    const Case cases[] = {
        {LineBreakMode::truncatingTail, "aaaaaaaa…"},
        {LineBreakMode::truncatingHead, "…aaaaaaaa"},
        {LineBreakMode::truncatingMiddle, "aaaa…aaaa"},
        {LineBreakMode::clip, "aaaaaaaaa"},
    };
    std::vector<std::string> cut;
    for (const Case& c : cases)
        cut.push_back(shown(TextLayout::shared().layout(letters, Font::system(10), 95, 1, c.mode).lines.at(0)));
    TextLayout::setShared(nullptr);

    ASSERT_EQ(wrapped.lines.size(), 400u);
    for (const auto& line : wrapped.lines) {
        EXPECT_EQ(shown(line), "abcdefgh ");
        EXPECT_EQ(line.width, 80);
    }
    ASSERT_EQ(wide.lines.size(), 3u);
    for (const auto& line : wide.lines) EXPECT_EQ(shown(line), std::string(1000, 'a'));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cut[i], cases[i].shown) << static_cast<int>(cases[i].mode);
    const std::size_t laidOut = words.size() + letters.size() * (1 + std::size(cases));
    EXPECT_LT(counting->measured, 20 * laidOut);
}

// A last line kept that is empty while text follows it shows the ellipsis
// alone in every truncating mode.
TEST_F(TextLayoutTest, AnEmptyLastLineKeptShowsTheEllipsis) {
    for (const auto mode : {LineBreakMode::truncatingTail, LineBreakMode::truncatingHead, LineBreakMode::truncatingMiddle}) {
        const TextBlock block = TextLayout::shared().layout("ab\n\ncd", Font::system(10), 30, 2, mode);
        ASSERT_EQ(block.lines.size(), 2u);
        ASSERT_EQ(block.lines[1].pieces.size(), 1u);
        EXPECT_EQ(block.lines[1].pieces[0].text, "…") << static_cast<int>(mode);
    }
}

} // namespace
} // namespace ui
