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

class ControlPaintTest : public UiTest {};

TEST_F(ControlPaintTest, SwitchesPageControlsAndSpinnersDrawTheirState) {
    Switch toggle(Rect{0, 0, 0, 0});
    toggle.setOn(true);
    RecordingCanvas on;
    toggle.draw(on, toggle.bounds());
    EXPECT_THAT(describe(on.ops(), CanvasOp::Kind::ellipse), ElementsAre("ellipse 22 2 27 27")) << "the knob at the right";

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
    EXPECT_NE(describe(first.ops(), CanvasOp::Kind::strokeColor), describe(later.ops(), CanvasOp::Kind::strokeColor))
        << "the bright spoke moved on with the clock";
    spinner->stopAnimating();
    RecordingCanvas stopped;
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
    table->selectRow({0, 1}, false);
    RecordingCanvas canvas;
    Compositor::paint(*table, canvas);
    const auto fills = describe(canvas.ops(), CanvasOp::Kind::fillRect);
    EXPECT_THAT(fills, ::testing::Contains("fillRect 0 0 320 44")) << "the selected row's highlight";
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "fillRect 0 0 320 44"), 1);
    EXPECT_THAT(std::vector<std::string>(fills.end() - 3, fills.end()),
                ElementsAre("fillRect 15 43.5 305 0.5", "fillRect 15 87.5 305 0.5", "fillRect 15 131.5 305 0.5"));

    table->setSeparatorStyle(TableView::SeparatorStyle::none);
    RecordingCanvas plain;
    Compositor::paint(*table, plain);
    EXPECT_EQ(describe(plain.ops(), CanvasOp::Kind::fillRect).size(), 1u);
}

TEST_F(ControlPaintTest, AToastFadesOverItsLastMomentAndIsGoneAtItsTime) {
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
