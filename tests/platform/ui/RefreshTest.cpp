/*
 * Tests the pull-to-refresh header and the paging footer of a TableView that TableTest lays out
 * over a ListSource of 44-point numbered rows. Each test moves the table with ScrollDriver drags
 * and scrolls, then advances the clock so scroll animations finish. It then reads the counters
 * bumped by the header and footer actions, their refreshing state, and the table's content offset
 * and insets. A refresh lasts until the test calls endRefreshing, and the tests check that no
 * second action runs before then.
 */
#include "platform/ui/Compositor.h"
#include "platform/ui/PagingFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/ScrollDriver.h"
#include "tests/platform/ui/TableTestSupport.h"

namespace ui::testing {
namespace {

// A table of 30 rows (1320 points) with a refresh header and a paging
// footer that count their callbacks.
class RefreshTest : public TableTest {
protected:
    // The base setup runs first so the table exists. The rows, header and footer are then set
    // before layOut, so the first layout already places them.
    void SetUp() override {
        TableTest::SetUp();
        source->items = ListSource::numbered(30);
        // Each action only bumps a counter captured through this, so a test can count how often a
        // refresh or a page was asked for.
        header = std::make_shared<RefreshHeader>([this] { ++pulls; });
        footer = std::make_shared<PagingFooter>([this] { ++pages; });
        table->setRefreshHeader(header);
        table->setPagingFooter(footer);
        layOut();
    }

    int pulls = 0;
    int pages = 0;
    std::shared_ptr<RefreshHeader> header;
    std::shared_ptr<PagingFooter> footer;
};

TEST_F(RefreshTest, APullPastTheHeaderRefreshesUntilItEnds) {
    struct Case {
        double pull;
        bool refreshes;
    } cases[] = {{RefreshHeader::defaultHeight - 4, false}, {RefreshHeader::defaultHeight + 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        // The counter is reset for each case, but the header's state carries over. The short pull
        // runs first, so the long one starts from rest.
        pulls = 0;
        ScrollDriver::drag(*table, {0, c.pull});
        advance(ScrollView::animationDuration);
        EXPECT_EQ(pulls, c.refreshes ? 1 : 0);
        EXPECT_EQ(header->isRefreshing(), c.refreshes);
        EXPECT_EQ(table->contentOffset().y, c.refreshes ? -RefreshHeader::defaultHeight : 0);
        EXPECT_EQ(table->contentInset().top, c.refreshes ? RefreshHeader::defaultHeight : 0);
    }
    ScrollDriver::drag(*table, {0, 100}); // already refreshing: no second call
    EXPECT_EQ(pulls, 1);

    header->endRefreshing();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

// A list that is empty or shorter than the table still takes the pull.
TEST_F(RefreshTest, AShortOrEmptyTableCanBePulled) {
    // Zero rows and three rows (3 × 44 = 132 points, under the 440-point table) leave nothing to
    // scroll, yet the pull must still reach the header.
    for (std::size_t rows : {0u, 3u}) {
        SCOPED_TRACE(rows);
        source->items = ListSource::numbered(rows);
        // Changing items alone is not seen by the table, so reloadData and a new layout come
        // before the drag.
        table->reloadData();
        layOut();
        pulls = 0;
        ScrollDriver::drag(*table, {0, RefreshHeader::defaultHeight + 6});
        advance(ScrollView::animationDuration);
        EXPECT_EQ(pulls, 1);
        EXPECT_TRUE(header->isRefreshing());
        header->endRefreshing();
        EXPECT_EQ(table->contentOffset().y, 0);
    }
}

TEST_F(RefreshTest, BeginningFromCodeRunsTheActionOnce) {
    // The second begin and the second end change nothing: the action runs once, and the inset
    // still returns to zero.
    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(table->contentOffset().y, -RefreshHeader::defaultHeight);
    header->endRefreshing();
    header->endRefreshing();
    EXPECT_EQ(table->contentInset().top, 0);
}

TEST_F(RefreshTest, AHiddenHeaderTakesNoPull) {
    header->setHidden(true);
    ScrollDriver::drag(*table, {0, 120});
    EXPECT_EQ(pulls, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshTest, TheHeaderFadesInWithThePull) {
    header->setAutomaticallyChangesAlpha(true);
    EXPECT_EQ(header->alpha(), 0);
    // Pulling half the header height gives half opacity, so alpha follows the pulled fraction of
    // the header.
    table->setContentOffset({0, -RefreshHeader::defaultHeight / 2});
    EXPECT_DOUBLE_EQ(header->alpha(), 0.5);
}

TEST_F(RefreshTest, TheFooterAsksOnceWhenItComesIntoView) {
    // The footer reserves its own height as bottom inset, so it can be scrolled into view below
    // the last row.
    EXPECT_EQ(table->contentInset().bottom, PagingFooter::defaultHeight);
    // At offset 600 the table shows content up to 1040, short of the footer at 1320, so nothing is
    // asked yet.
    ScrollDriver::scrollBy(*table, {0, 600});
    EXPECT_EQ(pages, 0);
    ScrollDriver::scrollBy(*table, {0, 300}); // 900 + 440 shows the footer at 1320
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(footer->isRefreshing());
    // Moving the footer out of view and back while it is still refreshing must not ask again.
    ScrollDriver::scrollBy(*table, {0, -100});
    ScrollDriver::scrollBy(*table, {0, 100});
    EXPECT_EQ(pages, 1) << "still refreshing";

    // The next page arrives: the footer moves down and asks again when the
    // finger brings it into view.
    source->items = ListSource::numbered(40);
    table->reloadData();
    footer->endRefreshing();
    layOut();
    // With 40 rows the footer moves to 1760, past the 1340 shown at offset 900, so a further
    // scroll is needed before it asks.
    EXPECT_EQ(footer->frame().minY(), 40 * 44);
    ScrollDriver::scrollBy(*table, {0, 600});
    EXPECT_EQ(pages, 2);
}

TEST_F(RefreshTest, AHiddenFooterTakesNoRoomAndNeverAsks) {
    footer->setHidden(true);
    EXPECT_EQ(table->contentInset().bottom, 0);
    ScrollDriver::scrollBy(*table, {0, 2000});
    EXPECT_EQ(pages, 0);
    // Without the footer's inset, the farthest offset is the content height minus the table
    // height: 1320 − 440 = 880.
    EXPECT_EQ(table->contentOffset().y, 30 * 44 - 440);
}

// The header's spinner turns while it refreshes, as does the footer's while
// the next page loads; an idle table asks for no more frames.
TEST_F(RefreshTest, TheHeaderAndFooterSpinWhileTheyRefresh) {
    // The result of Compositor::paint is read as whether the table wants another frame, which
    // should hold only while a spinner turns.
    auto spinning = [this] {
        RecordingCanvas canvas;
        return Compositor::paint(*table, canvas);
    };
    EXPECT_FALSE(spinning());
    ScrollDriver::drag(*table, {0, RefreshHeader::defaultHeight + 6});
    advance(ScrollView::animationDuration);
    ASSERT_TRUE(header->isRefreshing());
    EXPECT_TRUE(spinning());
    header->endRefreshing();
    // Time is advanced after the header ends, so its return finishes before the idle check.
    advance(ScrollView::animationDuration);
    EXPECT_FALSE(spinning());

    // A 2000-point scroll reaches past the 1320-point content, which brings the footer into view
    // and starts a page load.
    ScrollDriver::scrollBy(*table, {0, 2000});
    advance(ScrollView::animationDuration);
    ASSERT_TRUE(footer->isRefreshing());
    EXPECT_TRUE(spinning());
    footer->endRefreshing();
    EXPECT_FALSE(spinning());
}

} // namespace
} // namespace ui::testing
