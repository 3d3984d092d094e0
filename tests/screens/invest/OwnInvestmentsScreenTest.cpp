/*
 * Tests the own-investments screen: a logged-in user pushes it, then the tests drive its three
 * status tabs, its paging footer, its row cells and its row taps. They check the rows shown, the
 * selected tab and the `searchMyInvestList` requests the simulator recorded. The fixture's helpers
 * read the row count, the (status, page) pairs sent so far, and whether the empty view is
 * attached. The tests assert fixed row counts from the simulator's replies: 12 then 17 receiving
 * rows, 3 investing, 6 completed.
 */
#include "screens/invest/QVInvestDetailController.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/invest/QVMyInvestController.h"
#include "screens/invest/QVMyInvestCustomCell.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagingFooter.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"
#include "tests/screens/invest/InvestScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

class OwnInvestmentsScreenTest : public InvestScreenTest {
protected:
    // Logs in before the screen is loaded, then pushes it without animation and settles, so each
    // test starts with the screen on top of the root stack.
    void SetUp() override {
        InvestScreenTest::SetUp();
        login();
        screen = std::dynamic_pointer_cast<QVMyInvestController>(
            QVStoryboardLoader::loadViewController(QVStoryboardLoader::account.storyboard, kMyInvest));
        ASSERT_TRUE(screen);
        rootNavigation()->pushViewController(screen, false);
        settle();
    }

    std::size_t rows() { return screen->tableView()->numberOfRows(0); }
    // The (status, request page) pairs asked so far.
    std::vector<std::pair<std::int64_t, std::int64_t>> asked() {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const auto& request : sim->requests("searchMyInvestList")) {
            // A request without `searchtype` counts as status 0, and one without `pageno` counts
            // as page 1.
            out.emplace_back(paramOf(request.params, "searchtype", 0), paramOf(request.params, "pageno", 1));
        }
        return out;
    }
    // The empty view counts as shown only while it exists and has a superview, so a view that was
    // made and then removed counts as hidden.
    bool emptyViewShown() { return screen->emptyView() && screen->emptyView()->superview(); }
    void tapTab(ui::Button& button) {
        ASSERT_TRUE(ui::InputDriver::tap(button));
        settle();
    }

    std::shared_ptr<QVMyInvestController> screen;
};

// The receiving tab pages to its end on the footer; the other tabs ask
// their first page when first opened, with the empty view until it comes.
TEST_F(OwnInvestmentsScreenTest, EachStatusListAndItsPaging) {
    EXPECT_EQ(screen->title(), base::localized("str_account_invest_record"));
    // The receiving tab opens by default, and its first page gives 12 rows with the footer
    // visible.
    ASSERT_TRUE(await([&] { return rows() == 12; }));
    settle();
    auto footer = screen->tableView()->pagingFooter();
    EXPECT_FALSE(footer->isHidden());
    // Scrolling by the whole content height brings the footer into view, which asks page 2. The
    // list grows from 12 to 17 rows, and the footer hides because no page is left.
    ui::ScrollDriver::scrollBy(*screen->tableView(), {0, screen->tableView()->contentSize().height});
    settle();
    ASSERT_TRUE(await([&] { return rows() == 17; }));
    settle();
    EXPECT_TRUE(footer->isHidden());
    EXPECT_FALSE(footer->isRefreshing());

    struct Case {
        ui::Button* button;
        std::int64_t status;
        std::size_t rows;
    };
    // Investing is status 1 with 3 rows and completed is status 3 with 6 rows. Neither list is
    // long enough to show the footer.
    for (const Case& c : std::vector<Case>{{screen->btnInvesting().get(), 1, 3}, {screen->btnCompleted().get(), 3, 6}}) {
        SCOPED_TRACE(c.status);
        // The empty view shows at once, until the page comes.
        ASSERT_TRUE(ui::InputDriver::tap(*c.button));
        // This is checked before `settle()` because the empty view must appear at the tap itself,
        // before the first page arrives.
        EXPECT_TRUE(emptyViewShown());
        settle();
        EXPECT_EQ(screen->getCurrentStatus(), c.status);
        EXPECT_TRUE(c.button->isSelected());
        // The selection bar must sit under the tapped button, matched on x only.
        EXPECT_DOUBLE_EQ(screen->vSelected()->frame().origin.x, c.button->frame().origin.x);
        ASSERT_TRUE(await([&] { return rows() == c.rows; }));
        settle();
        EXPECT_FALSE(emptyViewShown());
        EXPECT_TRUE(screen->tableView()->pagingFooter()->isHidden());
    }
    // Back on a tab whose list is held: shown at once, nothing asked.
    const std::size_t before = asked().size();
    // The receiving list is already held, so switching back shows its 17 rows without a new
    // request.
    tapTab(*screen->btnReceiving());
    EXPECT_EQ(rows(), 17u);
    EXPECT_EQ(asked().size(), before);
    // The first two requests were status 2, pages 1 and 2, which shows that receiving was the tab
    // asked at open.
    EXPECT_EQ(asked().front(), (std::pair<std::int64_t, std::int64_t>{2, 1}));
    EXPECT_EQ(asked()[1], (std::pair<std::int64_t, std::int64_t>{2, 2}));
}

// A reply for another status than the shown one only ends the animations.
TEST_F(OwnInvestmentsScreenTest, ARepliesOfAnotherStatusDoesNotReload) {
    ASSERT_TRUE(await([&] { return rows() == 12; }));
    settle();
    // The investing list arrives while the receiving tab shows.
    userModel->queryMyInvestList(1, 0);
    ASSERT_TRUE(await([&] { return userModel->getMyInvestList(1).has_value(); }));
    settle();
    EXPECT_EQ(rows(), 12u);
    auto cell = std::dynamic_pointer_cast<QVMyInvestCustomCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    // The first cell still carries status 2, so the table was not reloaded with the investing
    // rows.
    EXPECT_EQ(cell->investStatus(), 2);
}

TEST_F(OwnInvestmentsScreenTest, ARowShowsTheFiguresOfItsStatus) {
    auto invest = std::make_shared<InvestInfo>();
    invest->investAmount = 12345.5;
    invest->netIncome = 63.75;
    invest->investDate = "2016-11-10";
    invest->nextRepayDate = "2016-12-15";
    invest->loanInfo()->baseInfo()->title = "安心盈 A001";
    invest->loanInfo()->baseInfo()->interest = 9.8;
    struct Case {
        std::int64_t status;
        std::vector<std::string> captions, values;
    };
    // The captions and values are checked top to bottom. The amount is shown with thousands
    // separators and two decimals, and the interest as a percent with two decimals. Status 3 puts
    // the income first, and status 2 shows the next repayment date.
    const std::vector<Case> cases = {
        {1, {"str_invest_amount", "str_incoming_rate", "str_invest_time"}, {"12,345.50", "9.80%", "2016-11-10"}},
        {2, {"str_invest_amount", "str_tobe_receive_interest", "str_repay_date"}, {"12,345.50", "63.75", "2016-12-15"}},
        {3, {"str_incoming", "str_invest_amount", "str_invest_time"}, {"63.75", "12,345.50", "2016-11-10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A new cell is made for each case so no label text from an earlier status carries over.
        auto cell = std::make_shared<QVMyInvestCustomCell>();
        cell->setInvestStatus(c.status);
        cell->setInvestInfo(invest);
        EXPECT_EQ(cell->investTitle()->text(), "安心盈 A001");
        EXPECT_EQ((std::vector<std::string>{cell->investTopTitle()->text(), cell->investMidTitle()->text(),
                                            cell->investBottomTitle()->text()}),
                  (std::vector<std::string>{base::localized(c.captions[0]), base::localized(c.captions[1]),
                                            base::localized(c.captions[2])}));
        EXPECT_EQ((std::vector<std::string>{cell->investTopAmount()->text(), cell->investMidAmount()->text(),
                                            cell->investBottomAmount()->text()}),
                  c.values);
    }
}

// A row opens its loan's detail, marked as opened from here; coming back
// asks the shown tab's first page again.
TEST_F(OwnInvestmentsScreenTest, ARowOpensItsLoanMarkedFromHere) {
    ASSERT_TRUE(await([&] { return rows() == 12; }));
    settle();
    const std::size_t before = asked().size();
    ASSERT_TRUE(ui::ScrollDriver::tapRow(*screen->tableView(), {0, 0}));
    settle();
    auto detail = std::dynamic_pointer_cast<QVInvestDetailController>(rootNavigation()->topViewController());
    ASSERT_TRUE(detail);
    // Loan 1037 belongs to the first receiving row. A `pushFrom` of 1 marks a detail opened from
    // the own investments.
    EXPECT_EQ(detail->loanId(), 1037);
    EXPECT_EQ(detail->pushFrom(), 1);
    rootNavigation()->popViewController(false);
    settle();
    // After the pop, exactly one new request is made: status 2, page 1, the shown tab's first page
    // again.
    ASSERT_TRUE(await([&] { return asked().size() == before + 1; }));
    EXPECT_EQ(asked().back(), (std::pair<std::int64_t, std::int64_t>{2, 1}));
}

} // namespace
