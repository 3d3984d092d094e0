/*
 * Tests ScrollView's paging, bouncing, animated offset changes and scroll-to-top, mostly on a
 * three-page horizontal carousel that starts at rest on its middle page. A delegate logs each
 * callback it receives, so tests can compare the exact order of drag, deceleration and animation
 * events. The clock is advanced by the view's animation duration so snaps and animations can
 * finish. The model offset is read through contentOffset, and the value being painted through the
 * presentation bounds.
 */
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiTest.h"

#include <string>
#include <vector>

namespace ui::testing {
namespace {

// Discrete events go into an ordered list. didScroll is only counted, since it can fire many times
// during one gesture.
class EventLog : public ScrollViewDelegate {
public:
    std::vector<std::string> events;
    int scrolls = 0;

    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
};

// A three-page carousel: 300 x 200, content 900 wide, resting on page 1.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = std::make_shared<ScrollView>(Rect{0, 0, 300, 200});
        scroll->setContentSize({900, 0});
        // Starting at 300 puts the carousel on the middle of its three 300-wide pages, so drags
        // can go either way.
        scroll->setContentOffset({300, 0});
        scroll->setPagingEnabled(true);
        scroll->setDelegate(log);
        window->addSubview(scroll);
    }

    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
};

TEST_F(ScrollViewTest, PagingSnapsTheDragToTheNearestPage) {
    struct Case {
        double finger;
        double settled;
    } cases[] = {
        {-100, 300},  // a third of a page: back to the middle
        {-200, 600},  // past half a page: on to the next
        {140, 300},   // not quite half a page back
        {180, 0},     // the previous page
        {-900, 600},  // never past the last page
    };
    // The finger moves the offset the other way. For −200 the offset goes from 300 to 500, past
    // the 450 midpoint, so it snaps to 600. For −900 it would reach 1200 but stops at 600, the 900
    // − 300 limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger);
        // Each case restarts from the middle page with an empty log.
        scroll->setContentOffset({300, 0});
        log->events.clear();
        ScrollDriver::drag(*scroll, {c.finger, 0});
        // The offset already reads the snapped page while the view is still decelerating toward
        // it.
        EXPECT_EQ(scroll->contentOffset().x, c.settled);
        EXPECT_TRUE(scroll->isDecelerating());
        advance(ScrollView::animationDuration);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_EQ(log->events, (std::vector<std::string>{"willBeginDragging", "didEndDragging decelerating",
                                                         "didEndDecelerating"}));
    }
}

TEST_F(ScrollViewTest, ADragThatEndsOnAPageDoesNotDecelerate) {
    // Landing exactly on 600 leaves nothing to snap, so the drag ends without deceleration and no
    // didEndDecelerating follows.
    ScrollDriver::drag(*scroll, {-300, 0});
    EXPECT_EQ(scroll->contentOffset().x, 600);
    EXPECT_EQ(log->events, (std::vector<std::string>{"willBeginDragging", "didEndDragging"}));
}

TEST_F(ScrollViewTest, OnlyAnAnimatedOffsetChangeEndsAScrollingAnimation) {
    // A jump without animation reports one scroll and no end-of-animation event.
    scroll->setContentOffset({600, 0}, false);
    advance(1);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(log->scrolls, 1);

    scroll->setContentOffset({0, 0}, true);
    // The model offset takes the target at once; only the end event waits for the full duration.
    EXPECT_EQ(scroll->contentOffset().x, 0);
    advance(ScrollView::animationDuration / 2);
    EXPECT_TRUE(log->events.empty());
    advance(ScrollView::animationDuration / 2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"didEndScrollingAnimation"}));

    scroll->setContentOffset({0, 0}, true); // no change, no animation
    advance(1);
    EXPECT_EQ(log->events.size(), 1u);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetIsPaintedOnItsWayWithItsCallersTiming) {
    scroll->setContentOffset({0, 0}, true); // from 300
    EXPECT_EQ(scroll->contentOffset().x, 0);
    advance(ScrollView::animationDuration / 2);
    // The presentation bounds hold the painted value, which halfway through lies between the start
    // and the target.
    const double midway = scroll->presentation().bounds.origin.x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 300);
    advance(ScrollView::animationDuration / 2);
    EXPECT_EQ(scroll->presentation().bounds.origin.x, 0);
    EXPECT_FALSE(scroll->hasAnimationsInFlight());

    // Inside a caller's animation block the offset moves for the caller's time.
    View::animate(1.0, [&] { scroll->setContentOffset({600, 0}, true); });
    advance(ScrollView::animationDuration);
    EXPECT_LT(scroll->presentation().bounds.origin.x, 600);
    advance(1.0);
    EXPECT_EQ(scroll->presentation().bounds.origin.x, 600);
}

TEST_F(ScrollViewTest, WithoutPagingTheContentSpringsBackFromPastItsEnds) {
    auto list = std::make_shared<ScrollView>(Rect{0, 0, 300, 400});
    // Content 1000 tall in a view 400 tall allows offsets up to 600.
    list->setContentSize({300, 1000});
    list->setDelegate(log);
    window->addSubview(list);

    ScrollDriver::scrollBy(*list, {0, 250});
    EXPECT_EQ(list->contentOffset().y, 250);
    EXPECT_EQ(log->events.back(), "didEndDragging");

    ScrollDriver::scrollBy(*list, {0, 500}); // 750: past the end at 600
    // The overscroll past 600 springs back to it, and the drag is reported as one that
    // decelerates.
    EXPECT_EQ(list->contentOffset().y, 600);
    EXPECT_EQ(log->events.back(), "didEndDragging decelerating");

    list->setBounces(false);
    // With bouncing off, a scroll of −800 from 600 ends at 0 rather than at −200.
    ScrollDriver::scrollBy(*list, {0, -800});
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, AVerticalDragLeavesAHorizontalCarouselAlone) {
    // A content height of zero gives the carousel no vertical travel, so the drag neither moves it
    // nor reports a drag start.
    ScrollDriver::drag(*scroll, {0, -100});
    EXPECT_EQ(scroll->contentOffset(), (Point{300, 0}));
    EXPECT_TRUE(log->events.empty());
}

TEST_F(ScrollViewTest, ScrollsToTopOnlyWhenAllowed) {
    auto list = std::make_shared<ScrollView>(Rect{0, 0, 300, 400});
    list->setContentSize({300, 1000});
    // A top inset of 20 makes the top of the content an offset of −20, which scrollToTop lands on.
    list->setContentInset({20, 0, 0, 0});
    list->setContentOffset({0, 300});
    list->setScrollsToTop(false);
    // With scrollsToTop off, the call returns false and leaves the offset where it was.
    EXPECT_FALSE(list->scrollToTop());
    EXPECT_EQ(list->contentOffset().y, 300);
    list->setScrollsToTop(true);
    EXPECT_TRUE(list->scrollToTop());
    EXPECT_EQ(list->contentOffset().y, -20);
}

} // namespace
} // namespace ui::testing
