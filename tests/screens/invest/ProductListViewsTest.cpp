/*
 * Checks how loan rows and debt rows turn one record into labels, frames and visibility. Each test
 * builds a LoanDetail or DebtDetail, hands it to a fresh QVInvestTableCell or QVAttornTableCell,
 * and reads the cell's subviews straight back. The fixture resets the world around every test with
 * its own in-memory credential store. The shown helper reduces a label to its visible string plus
 * whether it ends in a small unit, so the number format and the unit's styling are checked in one
 * step.
 */
#include "screens/invest/QVAttornTableCell.h"
#include "screens/invest/QVInvestTableCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewInspector.h"
#include "tests/support/screens/ScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class ProductListViewsTest : public ::testing::Test {
protected:
    // The reset runs both before and after each test, so no test leans on state left by another.
    void SetUp() override { screens::resetWorld(keychain); }
    void TearDown() override { screens::resetWorld(keychain); }
    std::shared_ptr<base::InMemoryCredentialStore> keychain = std::make_shared<base::InMemoryCredentialStore>();
};

// The text shown and whether its last characters are the small grey unit.
struct Shown {
    std::string text;
    bool unitSmall;
};

// Plain text never counts as having a small unit. Attributed text counts only with exactly two
// runs whose last run has a 13-point font, the form the cases expect for amounts such as 10000
// shown as "1.00万".
Shown shown(const ui::Label& label) {
    if (!label.attributedText()) return {label.text(), false};
    const auto& runs = label.attributedText()->runs();
    return {label.attributedText()->string(), runs.size() == 2 && runs.back().font && runs.back().font->size == 13};
}

TEST_F(ProductListViewsTest, ALoanRowShowsItsFiguresAndPlacesItsTags) {
    struct Case {
        const char* title;
        int classify;
        std::int64_t redTypes;
        int startAmount;
        double salesRate, progress;
        Shown amount;
        std::string ratio, interest, progressText;
        std::optional<std::string> tag; // none: hidden
    };
    // Amounts of 10000 and above switch to 万 with two decimals and a small unit (10000 gives
    // "1.00万", 50000 gives "5.00万"), while 9999 stays plain "9999.00". A zero salesRate leaves
    // only "%", and 1.5 gives "+1.50%". A progress of 100 shows "100%"; every other case shows
    // progressStr. redEnvelopeTypes 0 hides the tag, and 1 to 4 each give their own tag.
    const std::vector<Case> cases = {
        {"甲", 0, 0, 10000, 0, 100, {"1.00万", true}, "%", "9.50", "100%", std::nullopt},
        {"乙", 0, 2, 9999, 1.5, 99.95, {"9999.00", false}, "+1.50%", "8.00", "99.9%", "加息券"},
        {"丙", 1, 1, 100, 0, 10, {"100.00", false}, "%", "9.50", "99.9%", "代金券"},
        {"丁", 1, 4, 50000, 0, 10, {"5.00万", true}, "%", "9.50", "99.9%", "体验金"},
        {"戊", 0, 3, 100, 0, 10, {"100.00", false}, "%", "9.50", "99.9%", "红包"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto loan = std::make_shared<LoanDetail>();
        LoanInfo& info = *loan->baseInfo();
        info.title = c.title;
        info.classify = c.classify;
        info.redEnvelopeTypes = c.redTypes;
        info.interest = 9.5;
        info.salesRate = c.salesRate;
        info.startAmount = c.startAmount;
        info.termCount = 12;
        info.term = "个月";
        info.progress = c.progress;
        info.progressStr = "99.9%";
        auto cell = std::make_shared<QVInvestTableCell>();
        cell->setLoanInfo(loan);
        EXPECT_EQ(cell->title()->text(), c.title);
        const Shown amount = shown(*cell->lbAmount());
        EXPECT_EQ(amount.text, c.amount.text);
        EXPECT_EQ(amount.unitSmall, c.amount.unitSmall);
        EXPECT_EQ(cell->lbRatio()->text(), c.ratio);
        EXPECT_EQ(cell->lbInterest()->text(), c.interest);
        EXPECT_EQ(shown(*cell->lbTerm()).text, "12个月");
        EXPECT_EQ(cell->lbProgress()->text(), c.progressText);
        // The novice badge shows for classify 1 and is hidden for every other value.
        EXPECT_EQ(cell->ivNoviceExclusive()->isHidden(), c.classify != 1);
        EXPECT_EQ(cell->lbRed()->isHidden(), !c.tag);
        if (!c.tag) continue;
        EXPECT_EQ(cell->lbRed()->text(), *c.tag);
        // The tag follows the novice badge when there is one, else the title.
        const double after = c.classify == 1 ? cell->ivNoviceExclusive()->frame().maxX() : cell->title()->frame().maxX();
        // A fixed 5-point gap after whichever view comes before the tag.
        EXPECT_DOUBLE_EQ(cell->lbRed()->frame().origin.x, after + 5);
        EXPECT_DOUBLE_EQ(cell->lbRed()->center().y, cell->title()->center().y);
    }
}

TEST_F(ProductListViewsTest, RatesAndShortTitlesShowWholeInTheirRoom) {
    struct Case {
        double interest, salesRate;
        const char* title;
    } cases[] = {{9.5, 0, "年年丰 Y010"}, {10, 0, "年年丰 Y010"}, {11, 1, "月月盈 M210"}, {99.99, 10, "安心盈 A005"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interest);
        auto loan = std::make_shared<LoanDetail>();
        LoanInfo& info = *loan->baseInfo();
        info.title = c.title;
        info.interest = c.interest;
        info.salesRate = c.salesRate;
        info.redEnvelopeTypes = 3;
        info.startAmount = 1000;
        auto cell = std::make_shared<QVInvestTableCell>();
        // The cell gets the screen's full width so its layout works in real room; cutTexts then
        // lists every label whose text was truncated, and none is allowed.
        cell->setFrame({0, 0, ui::Screen::main().bounds().size.width, 150});
        cell->setLoanInfo(loan);
        cell->layoutIfNeeded();
        EXPECT_EQ(ui::ViewInspector::cutTexts(*cell), std::vector<std::string>{});
        // The suffix follows the rate and keeps a gap to the next column
        // ("+1.00%" then "1.00万", never "+1.00%1.00万").
        EXPECT_GE(cell->lbRatio()->frame().minX(), cell->lbInterest()->frame().maxX());
        // The gap to the amount column must be at least columnGap, even for the widest case, 99.99
        // with a 10 suffix.
        EXPECT_GE(cell->lbAmount()->frame().minX() - cell->lbRatio()->frame().maxX(), QVInvestTableCell::columnGap);
    }
}

TEST_F(ProductListViewsTest, ALongLoanTitleIsCutToTheRowsRoom) {
    auto loan = std::make_shared<LoanDetail>();
    loan->baseInfo()->title = std::string(200, 'W');
    auto cell = std::make_shared<QVInvestTableCell>();
    cell->setLoanInfo(loan);
    // However long the title is, its width is capped at the screen width minus 130.
    EXPECT_DOUBLE_EQ(cell->title()->frame().size.width, ui::Screen::main().bounds().size.width - 130);
    // A reused row given no record shows none of the last one.
    cell->setLoanInfo(nullptr);
    EXPECT_EQ(cell->title()->text(), "");
    EXPECT_TRUE(cell->lbRed()->isHidden());
}

TEST_F(ProductListViewsTest, ADebtRowShowsItsLoanEarningsPriceAndTerms) {
    struct Case {
        std::optional<std::string> soldPrice;
        double earnings;
        Shown price;
        std::string earningsText;
    };
    // soldPrice is text: "12000" gives "1.20万" with a small unit, while a missing price or one
    // that does not read as a number ("abc") falls back to "0.00".
    const std::vector<Case> cases = {
        {"12000", 12000, {"1.20万", true}, "1.20万"},
        {"9999.5", 9999.5, {"9999.50", false}, "9999.50"},
        {std::nullopt, 0, {"0.00", false}, "0.00"},
        {"abc", 0, {"0.00", false}, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price.text);
        auto debt = std::make_shared<DebtDetail>();
        DebtInfo& info = *debt->baseInfo();
        info.soldPrice = c.soldPrice;
        info.earnings = c.earnings;
        info.leftTermCount = 45;
        info.loanInfo()->baseInfo()->title = "房贷通";
        info.loanInfo()->baseInfo()->classify = 1;
        auto cell = std::make_shared<QVAttornTableCell>();
        cell->setDebtInfo(debt);
        EXPECT_EQ(cell->lbTitle()->text(), "房贷通");
        EXPECT_FALSE(cell->ivNoviceExclusive()->isHidden());
        const Shown price = shown(*cell->lbAmount());
        EXPECT_EQ(price.text, c.price.text);
        EXPECT_EQ(price.unitSmall, c.price.unitSmall);
        EXPECT_EQ(cell->lbEarnings()->text(), c.earningsText);
        const Shown term = shown(*cell->lbTerm());
        // leftTermCount 45 is shown in days, and the unit is in the small font.
        EXPECT_EQ(term.text, "45天");
        EXPECT_TRUE(term.unitSmall);
    }
}

} // namespace
