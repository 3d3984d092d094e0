/*
 * Checks the invest home page's header and recommended-row views on their own, with no screen or
 * simulated server around them. Each test starts from a world reset by screens::resetWorld with an
 * in-memory keychain and a visible key window, and TearDown runs the same reset so no state
 * carries into the next test. The header test checks its height for a width, which taps reach the
 * block and how null or empty lists behave. The row tests feed LoanDetail records through
 * setLoanInfo and check the shown texts, images and progress, then the layout at a 375-point
 * width.
 */
#include "screens/invest/QVHomeHeaderView.h"
#include "screens/invest/QVRecommendCell.h"

#include "platform/base/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shell/views/QVProgressBar.h"
#include "shell/views/QVScrollView.h"
#include "tests/support/screens/ScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HomeViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = screens::resetWorld(keychain);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override { screens::resetWorld(keychain); }

    std::shared_ptr<base::InMemoryCredentialStore> keychain = std::make_shared<base::InMemoryCredentialStore>();
    std::shared_ptr<base::TestClock> clock;
    std::shared_ptr<ui::Window> window;
};

// Builds a BannerInfo with only its image address and link set, which is all the header reads in
// these tests.
std::shared_ptr<BannerInfo> banner(std::string url, std::string link) {
    auto info = std::make_shared<BannerInfo>();
    info->bannerUrl = std::move(url);
    info->link = std::move(link);
    return info;
}

TEST_F(HomeViewsTest, TheHeaderKeepsTheCarouselAspectAndReportsTheTappedBanner) {
    // At width 375 the carousel takes 204.86 points and the start view sits straight under it, so
    // the header is the carousel plus 20 points.
    EXPECT_NEAR(QVHomeHeaderView::heightForWidth(375), 224.86, 0.01);
    auto header = QVHomeHeaderView::create({0, 0, 375, QVHomeHeaderView::heightForWidth(375)});
    EXPECT_NEAR(header->scrollView()->frame().size.height, 204.86, 0.01);
    EXPECT_NEAR(header->startView()->frame().origin.y, 204.86, 0.01);
    window->addSubview(header);

    // Without a block a tap does nothing.
    header->setBannerList({banner("a.png", "https://a"), banner("b.png", "")});
    EXPECT_EQ(header->scrollView()->urlArray(), (std::vector<std::string>{"a.png", "b.png"}));
    ui::InputDriver::tap(*header->scrollView());

    std::vector<std::pair<std::int64_t, std::string>> taps;
    header->setBlock([&](std::int64_t index, const std::shared_ptr<BannerInfo>& info) {
        taps.emplace_back(index, info->link);
    });
    // The first tap reports index 0; cycleRun with one tick of advance moves the carousel to the
    // second banner, whose empty link is still reported, so the header leaves judging links to its
    // block.
    ui::InputDriver::tap(*header->scrollView());
    header->scrollView()->cycleRun();
    screens::advance(1);
    ui::InputDriver::tap(*header->scrollView());
    EXPECT_EQ(taps, (std::vector<std::pair<std::int64_t, std::string>>{{0, "https://a"}, {1, ""}}));

    // A null entry in the list shows the placeholder and reports nothing.
    taps.clear();
    header->setBannerList({nullptr});
    ui::InputDriver::tap(*header->scrollView());
    EXPECT_TRUE(taps.empty());
    // An empty list clears the carousel's addresses instead of keeping the last ones.
    header->setBannerList({});
    EXPECT_TRUE(header->scrollView()->urlArray().empty());
}

std::string fill(const char* key, double amount, int count, const char* unit) {
    char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(buffer, sizeof buffer, base::localized(key).c_str(), amount, count, unit);
#pragma GCC diagnostic pop
    return buffer;
}

TEST_F(HomeViewsTest, ARecommendedRowShowsTheRecordsValues) {
    struct Case {
        int classify;
        std::int64_t redTypes;
        double interest, salesRate;
        int startAmount;
        double progress;
        std::string progressStr;
        bool novice;
        const char* redImage; // null: hidden
        std::string rate, amountTerm, progressText;
    };
    // Traced: the shown rate is interest minus salesRate plus salesRate, e.g. 9.5 and 1.5 give
    // "8.00+1.50%"; starting amounts of 10000 and 50000 show as 1 and 5 in the fmt_amount_term2
    // form while 9999, 100 and 50 keep fmt_amount_term; progress 100 shows "100%" over its "99.9%"
    // text, and only classify 1 shows the novice badge.
    const std::vector<Case> cases = {
        {1, 0, 9.5, 1.5, 10000, 100, "99.9%", true, nullptr, "8.00+1.50%", fill("fmt_amount_term2", 1, 6, "个月"), "100%"},
        {0, 1, 9.5, 0, 9999, 99.6, "99.6%", false, "cashCoupon", "9.50%", fill("fmt_amount_term", 9999, 6, "个月"), "99.6%"},
        {2, 2, 12, 0, 100, 0, "0.0%", false, "InterestRateCoupon", "12.00%", fill("fmt_amount_term", 100, 6, "个月"), "0.0%"},
        {0, 4, 8, 0, 50000, 50, "", false, "experienceGold", "8.00%", fill("fmt_amount_term2", 5, 6, "个月"), ""},
        {0, 3, 8, 0.5, 50, 50, "50.0%", false, "redAmount", "7.50+0.50%", fill("fmt_amount_term", 50, 6, "个月"), "50.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto detail = std::make_shared<LoanDetail>();
        LoanInfo& info = *detail->baseInfo();
        info.title = "title";
        info.classify = c.classify;
        info.redEnvelopeTypes = c.redTypes;
        info.interest = c.interest;
        info.salesRate = c.salesRate;
        info.startAmount = c.startAmount;
        info.termCount = 6;
        info.term = "个月";
        info.progress = c.progress;
        info.progressStr = c.progressStr;
        auto cell = std::make_shared<QVRecommendCell>();
        cell->setLoanInfo(detail);
        EXPECT_EQ(cell->lbTitle()->text(), "title");
        EXPECT_EQ(!cell->noviceImageView()->isHidden(), c.novice);
        EXPECT_EQ(cell->redImageView()->isHidden(), c.redImage == nullptr);
        if (c.redImage) {
            ASSERT_TRUE(cell->redImageView()->image());
            EXPECT_EQ(cell->redImageView()->image()->name(), c.redImage);
        }
        ASSERT_TRUE(cell->lbInterest()->attributedText());
        EXPECT_EQ(cell->lbInterest()->attributedText()->string(), c.rate);
        EXPECT_EQ(cell->lbAmountTerm()->text(), c.amountTerm);
        EXPECT_EQ(cell->lbProgress()->text(), c.progressText);
        EXPECT_EQ(cell->progress()->progress(), c.progress);
    }
    // A row given no record stays empty.
    auto cell = std::make_shared<QVRecommendCell>();
    // A null record must be accepted and leaves the row's title empty.
    cell->setLoanInfo(nullptr);
    EXPECT_EQ(cell->lbTitle()->text(), "");
}

TEST_F(HomeViewsTest, ARecommendedRowLaysItsPartsOutDownTheRow) {
    auto cell = std::make_shared<QVRecommendCell>();
    cell->setFrame({0, 0, 375, QVRecommendCell::rowHeight});
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->lbTitle()->center().y, cell->noviceImageView()->center().y);
    // The red badge sits 66.5 points in from the right edge; the progress bar starts 20 points in
    // and is 305 wide, and its label follows 6 points after it, centred on the bar.
    EXPECT_DOUBLE_EQ(cell->redImageView()->frame().origin.x, 375 - 66.5);
    EXPECT_DOUBLE_EQ(cell->progress()->frame().size.width, 305);
    EXPECT_DOUBLE_EQ(cell->lbProgress()->frame().origin.x, 20 + 305 + 6);
    EXPECT_DOUBLE_EQ(cell->lbProgress()->center().y, cell->progress()->center().y);
    EXPECT_LT(cell->progress()->frame().maxY(), QVRecommendCell::rowHeight);
}

} // namespace
