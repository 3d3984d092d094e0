/*
 * Tests for the 3x3 pattern grid. They cover which tiles a stroke reports, the grid's default and
 * own-frame layout, how each tile draws its ring and disc, how a tile turns towards the next tile,
 * the line drawn through the chosen tiles and the finger, clipping, and the thumbnail variant. The
 * fixture puts one grid in a key window and gives it a Recorder as delegate. Each stroke is driven
 * through the window, and the grid hands the recorder one tag list per lift. The test clock is set
 * before any view is made, and TearDown resets the shared application and screen, so state set by
 * one test does not carry into the next.
 */
#include "PatternTest.h"

#include "shell/access/QVPatternLockThumbnail.h"

#include "core/foundation/view/QVColor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>
#include <optional>

namespace {

using pattern_test::drawPattern;
using ui::CanvasOp;
using Tags = std::vector<std::int64_t>;

// Expected colours as the tests assert them: blue marks selected tiles and the normal line, red
// marks the error state, and grey is the ring of a tile that is not chosen.
const ui::Color kBlue = QVColorFromRGB(51, 48, 146);
const ui::Color kRed = QVColorFromRGB(218, 27, 39);
const ui::Color kGrey = QVColorFromRGB(195, 172, 173);

// Appends each reported tag list as it comes, so a test can check both how many reports came and
// what the last one held.
class Recorder : public IGestureInputResultDelegate {
public:
    void onGestureInputResult(const Tags& tags) override { results.push_back(tags); }
    std::vector<Tags> results;
};

class GestureViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::RunLoop::main().useTestClock();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        grid = std::make_shared<QVGestureView>();
        // The recorder is built by its default member initializer when the fixture is constructed,
        // so it already exists when it is set as delegate here.
        grid->setDelegate(recorder);
        window->addSubview(grid);
    }
    void TearDown() override {
        ui::Application::shared().resetForTesting();
        ui::Screen::main().reset();
    }

    // Clears old results first, so the count checks only this stroke. It returns an empty list
    // when no report came, so the caller's comparison fails instead of reading back() of an empty
    // vector.
    Tags draw(const Tags& tags) {
        recorder->results.clear();
        drawPattern(*grid, tags);
        EXPECT_EQ(recorder->results.size(), 1u) << "one report per lift";
        return recorder->results.empty() ? Tags{} : recorder->results.back();
    }

    // Tags are 1-based and the tiles vector is 0-based. at() throws for a tag outside 1 to 9.
    ui::Point centre(std::int64_t tag) const { return grid->tiles().at(tag - 1)->center(); }

    // Marks the view dirty before displaying, so the contents are redrawn from the current state
    // even if nothing else invalidated the view.
    static ui::Drawing drawingOf(ui::View& view) {
        view.setNeedsDisplay();
        view.displayIfNeeded();
        return view.contents();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<QVGestureView> grid;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(GestureViewTest, StrokesThroughTileCentresReportTheTilesInDrawingOrder) {
    struct Case {
        const char* name;
        Tags stroke;
        Tags reported;
    } const cases[] = {
        {"four tiles", {1, 2, 3, 6}, {1, 2, 3, 6}},
        {"along the top row over the middle", {1, 3}, {1, 2, 3}},
        {"down the left column over the middle", {7, 1}, {7, 4, 1}},
        {"diagonal from the top left", {1, 9}, {1, 5, 9}},
        {"diagonal from the top right", {3, 7}, {3, 5, 7}},
        {"across the middle row backwards", {6, 4}, {6, 5, 4}},
        {"knight's move adds nothing", {1, 6}, {1, 6}},
        {"neighbours add nothing", {5, 9, 8}, {5, 9, 8}},
        {"re-entering a chosen tile adds nothing", {1, 2, 1, 3}, {1, 2, 3}},
        {"an already chosen middle tile is passed over", {5, 1, 9}, {5, 1, 9}},
        {"every tile", {1, 2, 3, 6, 5, 4, 7, 8, 9}, {1, 2, 3, 6, 5, 4, 7, 8, 9}},
    };
    // A tile lying exactly between two chosen tiles is added when the stroke passes over it. For
    // example, {1, 3} reports {1, 2, 3}. A knight's move such as {1, 6} has no tile between its
    // ends, and a tile chosen once is never added again.
    for (const auto& c : cases) EXPECT_EQ(draw(c.stroke), c.reported) << c.name;
}

TEST_F(GestureViewTest, AFingerBetweenTheTilesChoosesNothing) {
    // The gap between tiles 1 and 2, then between 4 and 5: no tile is touched.
    const ui::Point gapTop{(centre(1).x + centre(2).x) / 2, centre(1).y};
    // Midpoints between centres on one row fall in the gap, outside both tiles.
    const ui::Point gapMiddle{(centre(4).x + centre(5).x) / 2, centre(4).y};
    // Even a stroke that touches no tile still sends exactly one report, and that report is empty.
    ui::InputDriver::drag(*grid, {gapTop, gapMiddle});
    ASSERT_EQ(recorder->results.size(), 1u);
    EXPECT_TRUE(recorder->results.back().empty());

    // A stroke that starts in a gap begins with the first tile it enters.
    recorder->results.clear();
    ui::InputDriver::drag(*grid, {gapTop, centre(2), centre(5), centre(8), centre(9)});
    ASSERT_EQ(recorder->results.size(), 1u);
    EXPECT_EQ(recorder->results.back(), (Tags{2, 5, 8, 9}));
}

TEST_F(GestureViewTest, ANewTouchStartsANewDrawing) {
    draw({1, 2, 3, 6});
    // The error status is set between strokes. The next touch-down must drop it and start a new
    // selection.
    grid->setLockStatus(QVGestureView::lockStatusError);
    EXPECT_EQ(draw({7, 8, 9}), (Tags{7, 8, 9})) << "the error state does not keep the old drawing";
    EXPECT_EQ(grid->tiles()[0]->status(), QVTouchTile::statusNormal);
    EXPECT_EQ(grid->tiles()[8]->status(), QVTouchTile::statusSelected);
}

TEST_F(GestureViewTest, DefaultGeometryFollowsTheScreenWidth) {
    struct Case {
        double screenWidth;
        double side, tile, gap, top;
    } const cases[] = {
        {375, 270, 66, 36, 181},
        {750, 540, 132, 72, 362},
    };
    for (const auto& c : cases) {
        ui::Screen::main().setSize({c.screenWidth, 1334});
        auto view = std::make_shared<QVGestureView>();
        view->layoutIfNeeded();
        // Worked numbers at width 375: a side of 270 is 3 tiles of 66 plus 2 gaps of 36, which is
        // 198 + 72. The grid's x is (375 - 270) / 2 = 52.5. At width 750 every value doubles.
        EXPECT_EQ(view->frame(), (ui::Rect{(c.screenWidth - c.side) / 2, c.top, c.side, c.side}));
        for (int k = 0; k < 9; ++k) {
            const double step = c.tile + c.gap;
            // Tiles are laid out row by row from tag 1 at the top left. At width 375 the step is
            // 102, so tile 5 (k = 4) sits at (102, 102).
            EXPECT_EQ(view->tiles()[k]->frame(), (ui::Rect{(k % 3) * step, (k / 3) * step, c.tile, c.tile}))
                << "tile " << k + 1 << " at width " << c.screenWidth;
            EXPECT_EQ(view->tiles()[k]->tag(), k + 1);
            // The tiles take no touches themselves. The strokes in these tests are handled by the
            // grid.
            EXPECT_FALSE(view->tiles()[k]->isUserInteractionEnabled());
        }
    }
}

TEST_F(GestureViewTest, TheGridFollowsAFrameOfItsOwn) {
    grid->setFrame({60, 188, 255, 255}); // the set-up screen's grid
    grid->layoutIfNeeded();
    // With a side of 255, tiles keep their size of 66 and the gap shrinks to (255 - 198) / 2 =
    // 28.5. The step is 94.5, so tile 5 sits at 94.5.
    EXPECT_EQ(grid->tiles()[4]->frame(), (ui::Rect{94.5, 94.5, 66, 66}));
    // Each corner-to-corner leg passes over an edge tile: 2 between 1 and 3, 6 between 3 and 9,
    // and 8 between 9 and 7.
    EXPECT_EQ(draw({1, 3, 9, 7}), (Tags{1, 2, 3, 6, 9, 8, 7}));
}

// Drawing ---------------------------------------------------------------------

std::vector<CanvasOp> opsOf(const ui::Drawing& drawing, CanvasOp::Kind kind) {
    // Keeps the ops in drawing order, so index 0 is the first op of that kind.
    std::vector<CanvasOp> out;
    for (const auto& op : drawing)
        if (op.kind == kind) out.push_back(op);
    return out;
}

TEST_F(GestureViewTest, TilesDrawARingAndADiscByStatusAndType) {
    struct Case {
        std::int64_t type, status;
        ui::Color ring;
        std::optional<ui::Color> disc;
        std::vector<double> discRect;
    } const cases[] = {
        {QVTouchTile::typeInput, QVTouchTile::statusNormal, kGrey, std::nullopt, {}},
        {QVTouchTile::typeInput, QVTouchTile::statusSelected, kBlue, kBlue, {16, 16, 18, 18}},
        {QVTouchTile::typeInput, QVTouchTile::statusError, kRed, kRed, {16, 16, 18, 18}},
        {QVTouchTile::typeThumbnail, QVTouchTile::statusNormal, kGrey, std::nullopt, {}},
        {QVTouchTile::typeThumbnail, QVTouchTile::statusSelected, kBlue, kBlue, {1, 1, 48, 48}},
    };
    for (const auto& c : cases) {
        auto tile = std::make_shared<QVTouchTile>();
        tile->setFrame({0, 0, 50, 50});
        tile->setType(c.type);
        tile->setStatus(c.status);
        const auto drawing = drawingOf(*tile);
        const auto ellipses = opsOf(drawing, CanvasOp::Kind::ellipse);
        const auto strokes = opsOf(drawing, CanvasOp::Kind::strokeColor);
        const auto fills = opsOf(drawing, CanvasOp::Kind::fillColor);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " status " << c.status);
        ASSERT_FALSE(ellipses.empty());
        EXPECT_EQ(ellipses[0].args, (std::vector<double>{1, 1, 48, 48})) << "the ring";
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].color, c.ring);
        EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::lineWidth)[0].args[0], 1);
        // A normal tile draws only its stroked ring, with no fill path.
        if (!c.disc) {
            EXPECT_EQ(ellipses.size(), 1u) << "no disc";
            EXPECT_TRUE(opsOf(drawing, CanvasOp::Kind::fillPath).empty());
            continue;
        }
        ASSERT_EQ(ellipses.size(), 2u);
        EXPECT_EQ(ellipses[1].args, c.discRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].color, *c.disc);
        EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::fillPath).size(), 1u);
    }
}

TEST_F(GestureViewTest, ATileTurnsItsDrawingAboutItsCentreTowardsTheNextTile) {
    draw({1, 9, 8});
    // From tile 1 to tile 9 the direction is (1, 1), and atan2 gives pi/4. Adding pi/2 gives
    // 3pi/4. From 9 to 8 the direction is (-1, 0), which gives pi + pi/2.
    const double diagonal = std::atan2(1.0, 1.0) + std::numbers::pi / 2;
    EXPECT_DOUBLE_EQ(grid->tiles()[0]->angle(), diagonal) << "tile 1 looks towards tile 9";
    EXPECT_DOUBLE_EQ(grid->tiles()[4]->angle(), diagonal) << "the middle tile takes the same turn";
    EXPECT_DOUBLE_EQ(grid->tiles()[8]->angle(), std::numbers::pi / 2 + std::numbers::pi) << "9 looks left to 8";
    EXPECT_DOUBLE_EQ(grid->tiles()[7]->angle(), 0) << "the last tile keeps its angle";

    const auto drawing = drawingOf(*grid->tiles()[0]);
    ASSERT_GE(drawing.size(), 4u);
    EXPECT_EQ(drawing[0].kind, CanvasOp::Kind::save);
    EXPECT_EQ(drawing[1].kind, CanvasOp::Kind::translate);
    // 33 is half of the 66-point tile. The canvas is moved to the tile's centre, rotated, then
    // moved back by -33, so the drawing turns about its centre.
    EXPECT_EQ(drawing[1].args, (std::vector<double>{33, 33}));
    EXPECT_EQ(drawing[2].kind, CanvasOp::Kind::rotate);
    EXPECT_DOUBLE_EQ(drawing[2].args[0], diagonal);
    EXPECT_EQ(drawing[3].args, (std::vector<double>{-33, -33}));
    EXPECT_EQ(drawing.back().kind, CanvasOp::Kind::restore);
}

TEST_F(GestureViewTest, TheLineFollowsTheChosenTilesAndTheFinger) {
    EXPECT_TRUE(drawingOf(*grid).empty()) << "nothing chosen, nothing drawn";

    // The finger is still down on a point past tile 6.
    const ui::Point finger{centre(6).x, centre(6).y + 50};
    // Touches go through the window in screen coordinates, converted from the grid's own
    // coordinates.
    window->touchDown(ui::InputDriver::toScreen(*grid, centre(1)));
    for (std::int64_t tag : {2, 3, 6}) window->touchMove(ui::InputDriver::toScreen(*grid, centre(tag)));
    window->touchMove(ui::InputDriver::toScreen(*grid, finger));
    EXPECT_EQ(grid->currentPosition(), finger);

    auto drawing = drawingOf(*grid);
    auto moves = opsOf(drawing, CanvasOp::Kind::moveTo);
    auto lines = opsOf(drawing, CanvasOp::Kind::lineTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args, (std::vector<double>{centre(1).x, centre(1).y}));
    // One moveTo at tile 1, then one lineTo for each of tiles 2, 3 and 6, and a last lineTo out to
    // the finger.
    ASSERT_EQ(lines.size(), 4u) << "three tiles and the finger";
    EXPECT_EQ(lines[2].args, (std::vector<double>{centre(6).x, centre(6).y}));
    EXPECT_EQ(lines[3].args, (std::vector<double>{finger.x, finger.y}));
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::strokeColor).at(0).color, kBlue);
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::lineWidth).at(0).args[0], 1);
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::lineCap).at(0).cap, ui::LineCap::round);
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::lineJoin).at(0).join, ui::LineJoin::round);
    EXPECT_TRUE(opsOf(drawing, CanvasOp::Kind::clip).empty());
    window->touchUp(ui::InputDriver::toScreen(*grid, finger));
    ASSERT_EQ(recorder->results.size(), 1u);
    EXPECT_EQ(recorder->results[0], (Tags{1, 2, 3, 6}));

    // The error state: the same tiles and lines in red, without the finger.
    grid->setLockStatus(QVGestureView::lockStatusError);
    drawing = drawingOf(*grid);
    // In the error state the segment to the finger is dropped, which leaves the three segments
    // between tiles.
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::lineTo).size(), 3u);
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::strokeColor).at(0).color, kRed);
    for (int k = 0; k < 9; ++k) {
        // Chosen tags 1, 2, 3 and 6 are indices 0, 1, 2 and 5.
        const bool chosen = k == 0 || k == 1 || k == 2 || k == 5;
        EXPECT_EQ(grid->tiles()[k]->status(), chosen ? QVTouchTile::statusError : QVTouchTile::statusNormal)
            << "tile " << k + 1;
    }

    // Back to normal: everything is cleared.
    grid->setLockStatus(QVGestureView::lockStatusNormal);
    EXPECT_TRUE(drawingOf(*grid).empty());
    EXPECT_TRUE(grid->selectedTiles().empty());
    // Going back to normal also resets the finger position to the default point.
    EXPECT_EQ(grid->currentPosition(), (ui::Point{}));
    for (const auto& tile : grid->tiles()) EXPECT_EQ(tile->status(), QVTouchTile::statusNormal);
}

TEST_F(GestureViewTest, ClippingLeavesTheLinesOutOfTheCircles) {
    grid->setClip(true);
    draw({1, 2, 3, 6});
    const auto drawing = drawingOf(*grid);
    const auto clips = opsOf(drawing, CanvasOp::Kind::clip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rule, ui::FillRule::evenOdd);
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::rect).size(), 1u) << "the whole view";
    // Even-odd clipping of the whole view's rect against the nine circles cuts every circle out,
    // so the line shows only between tiles.
    EXPECT_EQ(opsOf(drawing, CanvasOp::Kind::ellipse).size(), 9u) << "every circle cut out";
}

// Thumbnail -------------------------------------------------------------------

TEST_F(GestureViewTest, TheThumbnailShowsAPatternAsFullDiscs) {
    auto thumbnail = std::make_shared<QVPatternLockThumbnail>();
    thumbnail->setFrame({167.5, 50, 40, 40});
    thumbnail->layoutIfNeeded();
    EXPECT_EQ(thumbnail->tiles()[0]->frame(), (ui::Rect{1, 1, 11, 11}));
    // Tiles are 11 wide with a step of 14.5, so tile 9 starts at 1 + 2 * 14.5 = 30.
    EXPECT_EQ(thumbnail->tiles()[8]->frame(), (ui::Rect{30, 30, 11, 11}));

    thumbnail->showPatternLock({1, 5, 9});
    // The second call adds tile 3 without clearing, so tiles 1, 5, 9 and 3 all end up selected.
    thumbnail->showPatternLock({3});
    for (int k = 0; k < 9; ++k) {
        const bool shown = k == 0 || k == 4 || k == 8 || k == 2;
        EXPECT_EQ(thumbnail->tiles()[k]->status(), shown ? QVTouchTile::statusSelected : QVTouchTile::statusNormal)
            << "tile " << k + 1 << " keeps what was shown before";
        EXPECT_EQ(thumbnail->tiles()[k]->centerRatio(), 1.0);
    }
    // clearPatternLock returns every tile to the normal status.
    thumbnail->clearPatternLock();
    for (const auto& tile : thumbnail->tiles()) EXPECT_EQ(tile->status(), QVTouchTile::statusNormal);
}

} // namespace
