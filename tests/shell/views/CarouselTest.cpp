/*
 * Tests the banner carousel, which shows any number of banners through only three image views
 * (previous, current, next) and puts the scroll offset back on the middle page. shown() maps a
 * page's image width back to a banner index, or to placeholder for the default image. showsPages
 * runs the main loop until the images have loaded. Tests drive time with advance: the timer slides
 * after five seconds, a slide takes slideDuration, and a drag or a new list starts the period
 * again.
 */
#include "ViewsTest.h"

#include "shell/views/QVScrollView.h"

#include "tests/support/TestImages.h"
#include "tests/support/sim/SimHarness.h"

#include "platform/base/AppFolders.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/loading/ImageLoader.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class Taps : public QVScrollViewDelegate {
public:
    // One entry for each tap the carousel reports, in order.
    std::vector<std::int64_t> indices;
    void qv_scrollView(QVScrollView&, std::int64_t index) override { indices.push_back(index); }
};

// A carousel of 375 x 150 on the window; banner i is an image 100 + i
// pixels wide served by the simulator, the placeholder 1 pixel wide.
class CarouselTest : public ViewsTest {
protected:
    static constexpr double width = 375;
    // -1 is never a banner index, so it can mark the placeholder.
    static constexpr int placeholder = -1;

    void SetUp() override {
        ViewsTest::SetUp();
        for (std::uint32_t i = 0; i < 5; ++i)
            sim->setRawReply("banner/" + std::to_string(i) + ".png", {200, "image/png", ui::testing::pngBody(100 + i, 50), {}});
        // Banners load through a new loader with a cache folder of its own, and TearDown removes
        // it again.
        ui::ImageLoader::setShared(std::make_shared<ui::ImageLoader>(std::make_shared<net::HttpClient>(),
                                                                     base::AppFolders::caches() / "banners"));
        carousel = QVScrollView::create({0, 0, width, 150});
        carousel->setDelegate(taps);
        // The placeholder is 1 pixel wide, below 100, so shown() reports it as placeholder.
        carousel->setPlaceholderImage(ui::Image::fromData({}, {1, 1}, 1.0, "default_banner"));
        window->addSubview(carousel);
    }
    void TearDown() override {
        ui::ImageLoader::setShared(nullptr);
        ViewsTest::TearDown();
    }

    std::vector<std::string> banners(int n) const {
        std::vector<std::string> urls;
        for (int i = 0; i < n; ++i) urls.push_back(sim.baseUrl() + "banner/" + std::to_string(i) + ".png");
        return urls;
    }
    static int shown(const ui::ImageView& page) {
        const auto& image = page.image();
        // An empty image view and any image narrower than 100 both count as the placeholder;
        // otherwise width 103 means banner 3.
        if (!image || image->size().width < 100) return placeholder;
        return static_cast<int>(image->size().width) - 100;
    }
    std::array<int, 3> pages() const {
        return {shown(*carousel->imageViewLeft()), shown(*carousel->imageViewCenter()),
                shown(*carousel->imageViewRight())};
    }
    // Waits until the three pages show these banners (previous, current, next).
    ::testing::AssertionResult showsPages(std::array<int, 3> expected) {
        // runUntil reports whether the pages matched in time; if not, the failure message gives
        // what they showed and the current index.
        if (base::RunLoop::main().runUntil([&] { return pages() == expected; }))
            return ::testing::AssertionSuccess();
        const auto got = pages();
        return ::testing::AssertionFailure()
               << "pages show " << got[0] << ", " << got[1] << ", " << got[2] << "; index " << carousel->indexCurrent();
    }
    sim::SimHarness sim;
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
    std::shared_ptr<QVScrollView> carousel;
};

TEST_F(CarouselTest, ShowsEachCountOfBannersOnThreePages) {
    struct Case {
        int count;
        std::array<int, 3> pages;
        bool dots;
    };
    // With 0 banners, every page shows the placeholder, touches and the timer are off, and there
    // are no dots. One banner fills all three pages and hides its single dot. With more, the
    // neighbours wrap: for 5, previous is 4 and next is 1.
    const Case cases[] = {
        {0, {placeholder, placeholder, placeholder}, false},
        {1, {0, 0, 0}, false},
        {2, {1, 0, 1}, true},
        {5, {4, 0, 1}, true},
    };
    for (const Case& c : cases) {
        carousel->setUrlArray(banners(c.count));
        EXPECT_TRUE(showsPages(c.pages)) << c.count << " banners";
        EXPECT_EQ(carousel->indexCurrent(), 0);
        EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point{width, 0}));
        EXPECT_EQ(carousel->isUserInteractionEnabled(), c.count > 0);
        EXPECT_EQ(carousel->isTimerRunning(), c.count > 0);
        const auto& dots = *carousel->pageControll();
        EXPECT_EQ(dots.numberOfPages(), c.count);
        EXPECT_EQ(dots.showsDots(), c.dots);
        // Dots are 7 wide with 9 between them: for 5 that is 5*7 + 4*9 = 71, placed 12 from the
        // right edge at y 120.
        const double dotsWidth = c.count > 0 ? c.count * 7 + (c.count - 1) * 9 : 0;
        EXPECT_EQ(dots.frame(), (ui::Rect{width - dotsWidth - 12, 120, dotsWidth, 30}));
        EXPECT_EQ(carousel->scrollView()->subviews().size(), 3u) << "only three image views, ever";
    }
}

TEST_F(CarouselTest, TheTimerSlidesEveryFiveSecondsAndWrapsFromTheLastToTheFirst) {
    carousel->setUrlArray(banners(3));
    ASSERT_TRUE(showsPages({2, 0, 1}));
    // At 4.9 s nothing has slid yet; the next 0.1 s completes the first period.
    advance(4.9);
    EXPECT_EQ(carousel->indexCurrent(), 0);
    // Three slides go from 0 to 1 to 2 and then wrap to 0, with each page set rotated by one.
    const std::array<std::array<int, 3>, 3> after = {{{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}};
    for (std::size_t step = 0; step < after.size(); ++step) {
        advance(step == 0 ? 0.1 : 5.0);
        advance(QVScrollView::slideDuration);
        EXPECT_TRUE(showsPages(after[step])) << "after slide " << step + 1;
        EXPECT_EQ(carousel->indexCurrent(), after[step][1]);
        EXPECT_EQ(carousel->pageControll()->currentPage(), after[step][1]);
        // After every slide, the offset is back on the middle page.
        EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point{width, 0}));
    }
}

TEST_F(CarouselTest, OneBannerStillSlidesAndStaysOnIt) {
    carousel->setUrlArray(banners(1));
    // With one banner, a full cycle still slides but lands on banner 0 again.
    advance(QVScrollView::cycleInterval + QVScrollView::slideDuration);
    EXPECT_TRUE(showsPages({0, 0, 0}));
    EXPECT_EQ(carousel->indexCurrent(), 0);
    EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point{width, 0}));
}

TEST_F(CarouselTest, DragsMoveBothWaysAndWrapLeftFromTheFirst) {
    carousel->setUrlArray(banners(5));
    ASSERT_TRUE(showsPages({4, 0, 1}));
    struct Step {
        double dragX; // the finger's movement
        std::array<int, 3> pages;
    };
    // A drag of 0.6 of a page or more changes the banner; a 20-point drag snaps back.
    const Step steps[] = {
        {width * 0.6, {3, 4, 0}},   // to the previous banner: from the first to the last
        {-width * 0.6, {4, 0, 1}},  // to the next
        {-width, {0, 1, 2}},        // lifted right on the next page
        {-20, {0, 1, 2}},           // back onto the middle page: unchanged
    };
    for (const Step& s : steps) {
        ui::ScrollDriver::drag(*carousel->scrollView(), {s.dragX, 0});
        // Each drag's settle animation finishes before the check.
        advance(ui::ScrollView::animationDuration);
        EXPECT_TRUE(showsPages(s.pages)) << "drag by " << s.dragX;
        EXPECT_EQ(carousel->indexCurrent(), s.pages[1]);
        EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point{width, 0}));
    }
}

TEST_F(CarouselTest, ADragStartsAFreshFiveSecondPeriodAndSoDoesANewList) {
    carousel->setUrlArray(banners(3));
    advance(4);
    // The drag at 4 s restarts the period, so 4.5 s later there is still no slide; the slide comes
    // 5 s after the lift.
    ui::ScrollDriver::drag(*carousel->scrollView(), {-20, 0});
    advance(4.5);
    EXPECT_EQ(carousel->indexCurrent(), 0) << "the period began again when the finger lifted";
    advance(0.5 + QVScrollView::slideDuration);
    EXPECT_EQ(carousel->indexCurrent(), 1);

    advance(4);
    // A new list at 4 s goes back to index 0 and also starts a fresh five-second period.
    carousel->setUrlArray(banners(5));
    EXPECT_EQ(carousel->indexCurrent(), 0);
    advance(4.9);
    EXPECT_EQ(carousel->indexCurrent(), 0);
    advance(0.1 + QVScrollView::slideDuration);
    EXPECT_EQ(carousel->indexCurrent(), 1);
}

TEST_F(CarouselTest, ATapReportsTheBannerShownAndNothingWithoutBanners) {
    // Without banners the carousel takes no touches, so the tap is refused.
    EXPECT_FALSE(ui::InputDriver::tap(*carousel)) << "no banners: no taps";
    carousel->setUrlArray(banners(3));
    // The first tap reports banner 0; after one cycle and slide, the second tap reports 1.
    ui::InputDriver::tap(*carousel);
    advance(QVScrollView::cycleInterval + QVScrollView::slideDuration);
    ui::InputDriver::tap(*carousel);
    EXPECT_EQ(taps->indices, (std::vector<std::int64_t>{0, 1}));

    // Clearing the list brings back the placeholders and stops the timer, and taps no longer reach
    // the delegate.
    carousel->setUrlArray({});
    EXPECT_TRUE(showsPages({placeholder, placeholder, placeholder}));
    EXPECT_FALSE(carousel->isTimerRunning());
    ui::InputDriver::tap(*carousel);
    EXPECT_EQ(taps->indices.size(), 2u);
}

TEST_F(CarouselTest, ABannerThatIsNoAddressKeepsThePlaceholder) {
    auto urls = banners(3);
    // Only that banner fails to load; the neighbours of banner 0 are 2 and this one, so the right
    // page keeps the placeholder.
    urls[1] = "not an address";
    carousel->setUrlArray(urls);
    EXPECT_TRUE(showsPages({2, 0, placeholder}));
}

} // namespace
