/*
 * Checks the table view against a shared list source from TableTestSupport: which rows are made
 * and shown as the offset moves, the loading row that asks for the next page, cell reuse by
 * identifier, selection by tap or by code, swipe to delete, partial reloads, table and section
 * headers and footers, scrolling to a row, and how a reload that shortens the list moves the
 * offset. The numbers assume 44-point rows in a 320 by 440 frame.
 */
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/ViewInspector.h"
#include "tests/platform/ui/TableTestSupport.h"

#include <algorithm>
#include <numeric>

namespace ui::testing {
namespace {

// Half-open range [from, to) as row numbers, for comparing with visibleRows(); from must not
// exceed to, or the size wraps around.
std::vector<std::size_t> range(std::size_t from, std::size_t to) {
    std::vector<std::size_t> out(to - from);
    std::iota(out.begin(), out.end(), from);
    return out;
}

using TableViewTest = TableTest;

TEST_F(TableViewTest, MakesOnlyTheRowsInTheFrameAndScrollingMakesTheNext) {
    source->items = ListSource::numbered(100);
    layOut();
    EXPECT_EQ(visibleRows(), range(0, 10)); // 440 / 44: rows 0 to 9
    EXPECT_EQ(source->produced.size(), 10u);
    EXPECT_EQ(source->displayed.size(), 10u);

    // The frame now covers 100 to 540: row 1 ends at 88 and leaves, row 12 starts at 528 and
    // enters, so three new rows were produced and none of the first ten again.
    ScrollDriver::scrollBy(*table, {0, 100});
    EXPECT_EQ(table->contentOffset().y, 100);
    // Rows 0 and 1 (down to 88) have left; rows 10 to 12 (up to 572) came in.
    EXPECT_EQ(visibleRows(), range(2, 13));
    EXPECT_EQ(source->produced.size(), 13u);
    EXPECT_EQ(source->produced.back(), (IndexPath{0, 12}));
}

// Each case resets the counter and the offset and reloads, so a case sees only the asks from its
// own first layout.
TEST_F(TableViewTest, TheLoadingRowAsksTheNextPageOnlyWhenItComesIntoView) {
    struct Case {
        std::size_t items;
        int askedAtFirst;
    } cases[] = {{5, 1}, {30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        source->items = ListSource::numbered(c.items);
        source->hasMore = true;
        source->nextPageAsked = 0;
        table->setContentOffset({0, 0});
        table->reloadData();
        layOut();
        EXPECT_EQ(source->nextPageAsked, c.askedAtFirst);
    }
    // 31 rows of 44 points end at 1364; the frame shows the last at 924.
    ScrollDriver::scrollBy(*table, {0, 900});
    // The table still holds the 30-item case; at offset 900 the frame reaches 1340, past the
    // loading row's top at 1320, so that one row coming into view makes the single ask.
    EXPECT_EQ(source->nextPageAsked, 1);
    EXPECT_EQ(table->contentOffset().y, 900);
}

TEST_F(TableViewTest, ReusesCellsByIdentifierWithTheirOldContent) {
    source->items = ListSource::numbered(40);
    source->hasMore = true;
    layOut();
    // The cell handed out for row 0 is kept to check later that reloading hands the same object
    // out again.
    auto first = table->cellForRow({0, 0});
    ASSERT_TRUE(first);

    // The screen forgets to set the text: the reused cell still shows row 0.
    struct Forgetful : ListSource {
        // Dequeues by row kind like the list source but never sets the cell's text, so a reused
        // cell keeps what it showed before.
        std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override {
            produced.push_back(ip);
            return t.dequeueReusableCell(ip.row >= items.size() ? "cell_loading" : "cell_text");
        }
    };
    auto forgetful = std::make_shared<Forgetful>();
    forgetful->items = source->items;
    table->setDataSource(forgetful);
    table->setDelegate(forgetful);
    layOut();
    const auto shown = table->visibleCells();
    // Swapping the data source and laying out again puts the cells back through the reuse queue
    // instead of making new ones.
    EXPECT_NE(std::find(shown.begin(), shown.end(), first), shown.end()) << "reload hands the same cells out again";
    std::vector<std::string> texts;
    for (const auto& cell : shown) texts.push_back(cell->textLabel()->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "row 0"), texts.end());

    // Scrolling to the end hands out the cells of the text rows, never a
    // text cell for the loading row.
    table->setDataSource(source);
    table->setDelegate(source);
    layOut();
    // Scrolls by the height of all 40 text rows, which brings the loading row at index 40 into
    // view.
    ScrollDriver::scrollBy(*table, {0, 40 * 44});
    auto loading = table->cellForRow({0, 40});
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->reuseIdentifier(), "cell_loading");
    EXPECT_EQ(table->cellForRow({0, 39})->reuseIdentifier(), "cell_text");
}

TEST_F(TableViewTest, UnregisteredIdentifierGivesNoCell) {
    EXPECT_EQ(table->dequeueReusableCell("nothing"), nullptr);
}

// The list source deselects in its didSelectRow, so the tap is counted in selected yet leaves no
// selected row.
TEST_F(TableViewTest, ATapSelectsTheRowAndADragDoesNot) {
    source->items = ListSource::numbered(20);
    layOut();
    EXPECT_TRUE(ScrollDriver::tapRow(*table, {0, 3}));
    EXPECT_EQ(source->selected, (std::vector<IndexPath>{{0, 3}}));
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "the delegate deselected it";

    // A drag of 50 points moves the content and must add nothing to selected.
    ScrollDriver::scrollBy(*table, {0, 50});
    EXPECT_EQ(source->selected.size(), 1u);

    table->selectRow({0, 5}, false);
    EXPECT_TRUE(table->cellForRow({0, 5})->isSelected());
    EXPECT_EQ(source->selected.size(), 1u) << "selecting from code tells the delegate nothing";
}

TEST_F(TableViewTest, SwipeToDeleteShowsTheTitleAndCommits) {
    source->items = ListSource::numbered(8);
    source->hasMore = true;
    source->deletable = true;
    source->deleteTitle = "删除消息";
    layOut();

    // Index 8 is the loading row after the eight items; swipe to delete returns a null button for
    // it.
    EXPECT_EQ(ScrollDriver::swipeToDelete(*table, {0, 8}), nullptr) << "the loading row offers no delete";

    auto button = ScrollDriver::swipeToDelete(*table, {0, 3});
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(controlStateNormal), "删除消息");
    EXPECT_EQ(table->rowShowingDeleteButton(), (IndexPath{0, 3}));
    // The cell showing row 4 before the delete; after the commit it must sit at row 3.
    auto movedUp = table->cellForRow({0, 4});

    EXPECT_TRUE(InputDriver::tap(*button));
    layOut();
    EXPECT_EQ(source->items.size(), 7u);
    // Seven items plus the loading row make eight rows.
    EXPECT_EQ(table->numberOfRows(0), 8u);
    // Same cell object: the rows after the deleted one moved up instead of being remade.
    EXPECT_EQ(table->cellForRow({0, 3}), movedUp);
    EXPECT_EQ(table->cellForRow({0, 3})->textLabel()->text(), "row 4");
    EXPECT_FALSE(table->rowShowingDeleteButton());
    EXPECT_TRUE(source->selected.empty());
}

TEST_F(TableViewTest, ATapElsewhereClosesTheDeleteButtonWithoutSelecting) {
    source->items = ListSource::numbered(5);
    source->deletable = true;
    layOut();
    // With a delete button open, a tap on another row only closes it: no selection and no delete.
    ASSERT_TRUE(ScrollDriver::swipeToDelete(*table, {0, 1}));
    ScrollDriver::tapRow(*table, {0, 2});
    EXPECT_FALSE(table->rowShowingDeleteButton());
    EXPECT_TRUE(source->selected.empty());
    EXPECT_EQ(source->items.size(), 5u);
}

TEST_F(TableViewTest, DeletingRowsTheDataSourceStillHasReloadsEverything) {
    source->items = ListSource::numbered(5);
    layOut();
    // The index paths say one row is gone but the data source still reports 5, so the table
    // reloads all of it instead of showing 4.
    table->deleteRows({{0, 1}}); // the data still has 5 items
    layOut();
    EXPECT_EQ(table->numberOfRows(0), 5u);
    EXPECT_EQ(table->visibleCells().size(), 5u);
}

TEST_F(TableViewTest, ReloadingRowsOrSectionsAsksOnlyForThem) {
    source->items = ListSource::numbered(5);
    layOut();
    // Clearing produced before each reload shows exactly which rows the table asked the source to
    // make again.
    source->produced.clear();
    source->items[2] = "changed";
    table->reloadRows({{0, 2}});
    layOut();
    EXPECT_EQ(source->produced, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->cellForRow({0, 2})->textLabel()->text(), "changed");

    source->produced.clear();
    source->items.push_back("new");
    table->reloadSections({0});
    layOut();
    // Reloading section 0 asks for all of its rows again, now 6 with the pushed item.
    EXPECT_EQ(source->produced.size(), 6u);
}

TEST_F(TableViewTest, TableHeaderAndFooterViewsFrameTheRows) {
    source->items = ListSource::numbered(3);
    // The views are given width 10; the table stretches both to its 320-point width and keeps
    // their heights.
    table->setTableHeaderView(std::make_shared<View>(Rect{0, 0, 10, 100}));
    table->setTableFooterView(std::make_shared<View>(Rect{0, 0, 10, 30}));
    layOut();
    EXPECT_EQ(table->rectForRow({0, 0}), (Rect{0, 100, 320, 44}));
    EXPECT_EQ(table->tableHeaderView()->frame(), (Rect{0, 0, 320, 100}));
    // Rows run from 100 to 232 (3 × 44 below the 100-point header), so the 30-point footer starts
    // at 232 and the content ends at 262.
    EXPECT_EQ(table->tableFooterView()->frame(), (Rect{0, 232, 320, 30}));
    EXPECT_EQ(table->contentSize(), (Size{320, 262}));
}

TEST_F(TableViewTest, ASectionFooterIsAskedAndAnnouncedWhenItComesIntoView) {
    source->items = ListSource::numbered(20);
    source->sectionFooter = std::make_shared<View>();
    layOut();
    EXPECT_TRUE(source->footersShown.empty());
    // 20 rows end at 880 and the 25-point footer below them ends at 905; the offset 465 brings the
    // frame's bottom exactly to 905.
    ScrollDriver::scrollBy(*table, {0, 20 * 44 + 25 - 440});
    // The footer counts as shown only once it is in view, not at the first layout where the frame
    // ends at 440.
    EXPECT_EQ(source->footersShown, (std::vector<std::size_t>{0}));
    EXPECT_EQ(table->footerView(0), source->sectionFooter);
    EXPECT_EQ(source->sectionFooter->frame(), (Rect{0, 880, 320, 25}));
}

TEST_F(TableViewTest, SectionTitlesShowInTheirOwnViews) {
    struct Titled : ListSource {
        // Two sections, each with the two items, and a title header for each.
        std::size_t numberOfSections(TableView&) override { return 2; }
        std::optional<std::string> titleForHeader(TableView&, std::size_t s) override {
            return "section " + std::to_string(s);
        }
    };
    auto titled = std::make_shared<Titled>();
    titled->items = ListSource::numbered(2);
    table->setDataSource(titled);
    table->setDelegate(titled);
    layOut();
    // Header 0 takes 22 points and section 0's two rows 88, so header 1 starts at 110 and its
    // first row at 132.
    EXPECT_EQ(table->rectForHeader(1), (Rect{0, 22 + 88, 320, 22}));
    EXPECT_EQ(table->rectForRow({1, 0}), (Rect{0, 22 + 88 + 22, 320, 44}));
    const auto texts = ViewInspector::visibleTexts(*table);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "section 1"), texts.end());
}

TEST_F(TableViewTest, GroupedSectionsHaveRoomAboveAndBelow) {
    // Built with the grouped style and never laid out through the fixture; the rects are asked of
    // the table directly.
    auto grouped = std::make_shared<TableView>(Rect{0, 0, 320, 440}, TableView::Style::grouped);
    struct Plain : ListSource {
        // Returning no footer height leaves the grouped style's default in place.
        std::optional<double> heightForFooter(TableView&, std::size_t) override { return std::nullopt; }
    };
    auto plain = std::make_shared<Plain>();
    plain->items = ListSource::numbered(1);
    grouped->setDataSource(plain);
    EXPECT_EQ(grouped->rectForRow({0, 0}).minY(), 35);
    // The single row runs from 35 to 79; the 17-point footer starts right below it.
    EXPECT_EQ(grouped->rectForFooter(0), (Rect{0, 79, 320, 17}));
}

TEST_F(TableViewTest, ScrollsToARowAndToTheTop) {
    source->items = ListSource::numbered(50);
    layOut();
    struct Case {
        TableView::ScrollPosition position;
        double offset;
    } cases[] = {{TableView::ScrollPosition::top, 20 * 44},
                 {TableView::ScrollPosition::middle, 20 * 44 + 22 - 220},
                 {TableView::ScrollPosition::bottom, 21 * 44 - 440},
                 {TableView::ScrollPosition::top, 50 * 44 - 440}}; // held to the end
    std::size_t row = 20;
    for (const Case& c : cases) {
        // Only the last case scrolls to the last row.
        if (&c == &cases[3]) row = 49;
        table->scrollToRow({0, row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
    }
    // A layout after the scroll makes the cells of the rows now in view, so row 49 has a cell.
    layOut();
    EXPECT_TRUE(table->cellForRow({0, 49}));
    EXPECT_TRUE(table->scrollToTop());
    layOut();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_TRUE(table->cellForRow({0, 0}));
    // Back at the top the frame holds rows 0 to 9 only, so row 49 has no cell any more.
    EXPECT_FALSE(table->cellForRow({0, 49}));
}

// A reload that leaves fewer rows than the offset had passed brings the
// offset back to the new end, so the rows that remain are in view; a list
// that still reaches the offset stays where it was.
TEST_F(TableViewTest, AReloadThatShortensTheListKeepsItsRowsInView) {
    struct Case {
        std::size_t rows;
        double offset;
        std::vector<std::size_t> visible;
    } cases[] = {
        {5, 0, range(0, 5)},        // shorter than the frame: back to the top
        {20, 440, range(10, 20)},   // 880 points: the last 440 in view
        {100, 3000, range(68, 79)}, // long enough: the offset stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Each case starts from 100 rows scrolled to 3000, so it shortens the same long list.
        source->items = ListSource::numbered(100);
        table->setContentOffset({0, 0});
        table->reloadData();
        layOut();
        ScrollDriver::scrollBy(*table, {0, 3000});
        ASSERT_EQ(table->contentOffset().y, 3000);
        source->items = ListSource::numbered(c.rows);
        table->reloadData();
        layOut();
        EXPECT_EQ(table->contentOffset().y, c.offset);
        EXPECT_EQ(visibleRows(), c.visible);
    }
}

} // namespace
} // namespace ui::testing
