/*
 * Paints switches, page controls, spinners, tables and toasts into RecordingCanvas instances and
 * checks the ops and the timing. `coloured` walks the ops in order and remembers the latest
 * fillColor. Each fillRect is then described together with the red part of the colour in effect,
 * which for the whites and greys used here is their grey level. Tests that depend on time call
 * advance to move the clock.
 */
#include "PaintTestSupport.h"
#include "TableTestSupport.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toast.h"

#include <gmock/gmock.h>

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

class ControlPaintTest : public UiTest {
protected:
    // Each filled rect with the grey level (red part) of the colour it was filled in.
    static std::vector<std::string> coloured(const Drawing& ops) {
        std::vector<std::string> out;
        Color fill{};
        for (const CanvasOp& op : ops) {
            if (op.kind == CanvasOp::Kind::fillColor) fill = op.color;
            if (op.kind != CanvasOp::Kind::fillRect) continue;
            std::ostringstream line;
            // describe on a one-op drawing yields that op's line, in the same format the other
            // checks use.
            line << describe({op}).front() << " in " << fill.red;
            out.push_back(line.str());
        }
        return out;
    }
};

TEST_F(ControlPaintTest, SwitchesPageControlsAndSpinnersDrawTheirState) {
    // The switch is built with an empty rect, yet its on-state knob is still expected at x 22, 27
    // points across.
    Switch toggle(Rect{0, 0, 0, 0});
    toggle.setOn(true);
    RecordingCanvas on;
    toggle.draw(on, toggle.bounds());
    EXPECT_THAT(describe(on.ops(), CanvasOp::Kind::ellipse), ElementsAre("ellipse 22 2 27 27")) << "the knob at the right";

    // Three pages are expected to take 39 by 37; zero pages take zero width.
    EXPECT_EQ(PageControl::sizeForNumberOfPages(3), (Size{39, 37}));
    EXPECT_EQ(PageControl::sizeForNumberOfPages(0).width, 0);

    auto spinner = std::make_shared<ActivityIndicatorView>();
    window->addSubview(spinner);
    spinner->startAnimating();
    RecordingCanvas first;
    EXPECT_TRUE(Compositor::paint(*spinner, first)) << "a spinning indicator keeps the screen painting";
    advance(0.25);
    RecordingCanvas later;
    Compositor::paint(*spinner, later);
    // Comparing the ordered stroke colours shows that the bright spoke moved without needing to
    // know which spoke it is.
    EXPECT_NE(describe(first.ops(), CanvasOp::Kind::strokeColor), describe(later.ops(), CanvasOp::Kind::strokeColor))
        << "the bright spoke moved on with the clock";
    spinner->stopAnimating();
    RecordingCanvas stopped;
    // Once stopped, the spinner no longer keeps the screen painting.
    EXPECT_FALSE(Compositor::paint(*spinner, stopped));
}

TEST_F(ControlPaintTest, TablesDrawSeparatorsUnderTheRowsAndTheSelectedRowHighlighted) {
    auto source = std::make_shared<ListSource>();
    source->items = ListSource::numbered(3);
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 200});
    table->registerCellClass<TableViewCell>("cell_text");
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    table->layoutIfNeeded();
    // Row 1 is selected after layout. Its highlight is expected as a 320x44 fill at the cell's own
    // origin, in grey 0.85.
    table->selectRow({0, 1}, false);
    RecordingCanvas canvas;
    Compositor::paint(*table, canvas);
    const auto fills = describe(canvas.ops(), CanvasOp::Kind::fillRect);
    const auto filled = coloured(canvas.ops());
    EXPECT_EQ(std::count(filled.begin(), filled.end(), "fillRect 0 0 320 44 in 0.85"), 1) << "the selected row's highlight";
    // The last three fills are the separators. Each starts 15 from the left, is 305 wide, and lies
    // a half point above the bottom of a 44-point row: at 43.5, 87.5 and 131.5.
    EXPECT_THAT(std::vector<std::string>(fills.end() - 3, fills.end()),
                ElementsAre("fillRect 15 43.5 305 0.5", "fillRect 15 87.5 305 0.5", "fillRect 15 131.5 305 0.5"));

    // With separators off, every fill left is white except the one highlight.
    table->setSeparatorStyle(TableView::SeparatorStyle::none);
    RecordingCanvas plain;
    Compositor::paint(*table, plain);
    const auto plainFills = coloured(plain.ops());
    EXPECT_EQ(std::count_if(plainFills.begin(), plainFills.end(), [](const std::string& f) { return !f.ends_with(" in 1"); }),
              1)
        << "only the highlight is not white";
}

TEST_F(ControlPaintTest, TablesAndRowsAreWhiteUnlessTheirScreenGivesAColour) {
    auto source = std::make_shared<ListSource>();
    source->items = ListSource::numbered(2);
    struct Case {
        TableView::Style style;
        std::optional<Color> rowColour;
        const char* tableFill;
        const char* rowFill;
    } cases[] = {
        {TableView::Style::plain, std::nullopt, "fillRect 0 0 320 200 in 1", "fillRect 0 0 320 44 in 1"},
        {TableView::Style::grouped, std::nullopt, "fillRect 0 0 320 200 in 0.937255", "fillRect 0 0 320 44 in 1"},
        {TableView::Style::plain, Color::white(0.5), "fillRect 0 0 320 200 in 1", "fillRect 0 0 320 44 in 0.5"},
    };
    for (const Case& c : cases) {
        // A new table is made for each case and removed at the end, so only one table is on the
        // window at a time.
        auto table = std::make_shared<TableView>(Rect{0, 0, 320, 200}, c.style);
        table->registerCellClass<TableViewCell>("cell_text");
        table->setDataSource(source);
        window->addSubview(table);
        table->layoutIfNeeded();
        // The row colour is set on the visible cells after layout, in place of their white
        // default.
        if (c.rowColour)
            for (const auto& cell : table->visibleCells()) cell->setBackgroundColor(c.rowColour);
        RecordingCanvas canvas;
        Compositor::paint(*table, canvas);
        const auto fills = coloured(canvas.ops());
        ASSERT_FALSE(fills.empty());
        // The first fill is the table's own background: white for plain, grey 0.937255 for
        // grouped.
        EXPECT_EQ(fills.front(), c.tableFill);
        EXPECT_EQ(std::count(fills.begin(), fills.end(), c.rowFill), 2) << "each row, under its content";
        table->removeFromSuperview();
    }
}

TEST_F(ControlPaintTest, AToastFadesOverItsLastMomentAndIsGoneAtItsTime) {
    // The toast lasts 2 seconds. It is still fully opaque at 1.7 seconds, and at 1.85 seconds,
    // halfway through its last 0.3 seconds, alpha is expected to be 0.5. At 2.0 seconds it is no
    // longer current.
    auto toast = Toast::show("已保存", 2.0);
    advance(1.7);
    EXPECT_EQ(toast->presentation().alpha, 1);
    advance(0.15);
    EXPECT_NEAR(toast->presentation().alpha, 0.5, 1e-6);
    EXPECT_TRUE(Toast::current());
    advance(0.15);
    EXPECT_FALSE(Toast::current());
}

} // namespace
} // namespace ui::testing
