/*
 * Tests the my-transfers screen, whose tabs each list one category of debts from paged
 * searchMyDebtList requests, against the simulated server. The helpers read the row count, fetch
 * typed cells by scrolling them into view, and record which page numbers were asked per search
 * type. The fixture counts product-list reload notifications through an observer registered in
 * SetUp and removed in TearDown. ReplyGate handlers hold a server reply back so that states while
 * a request is pending can be inspected.
 */
#include "TradeScreenTest.h"

#include "screens/trade/QVMyAttornBoughtCell.h"
#include "screens/trade/QVMyAttornCanTransferCell.h"
#include "screens/trade/QVMyAttornController.h"
#include "screens/trade/QVMyAttornSectionFooterView.h"
#include "screens/trade/QVMyAttornTitleCell.h"
#include "screens/trade/QVMyTransferRecordCell.h"
#include "screens/trade/QVTradeViews.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

namespace {

using trade_test::Json;

class MyAttornScreenTest : public trade_test::TradeScreenTest {
protected:
    void SetUp() override {
        TradeScreenTest::SetUp();
        login();
        base::NotificationCenter::defaultCenter().addObserver(
            listener, std::string(QVNotificationName::invest__list_reload),
            [this](const base::Notification&) { ++productListReloads; });
    }
    // The observer's lambda captures this, so it is removed, keyed by listener, before the fixture
    // is destroyed.
    void TearDown() override {
        base::NotificationCenter::defaultCenter().removeObserver(listener.get());
        TradeScreenTest::TearDown();
    }

    // The pages of one search type asked so far.
    std::vector<Json> pagesAsked(int searchType) {
        // Collects the pageno of every recorded request of that searchtype in send order, so {1,
        // 2} means pages one and two were each asked once.
        std::vector<Json> out;
        for (const auto& request : sim->requests("searchMyDebtList"))
            if (request.params.value("searchtype", Json()) == Json(searchType)) out.push_back(request.params["pageno"]);
        return out;
    }
    std::size_t rows() { return screen->tableView()->numberOfRows(0); }
    template <class Cell>
    std::shared_ptr<Cell> cell(std::size_t row) {
        // The row is scrolled to the top and laid out first so that a cell exists for it. The cast
        // yields null when the row holds another cell type, which the tests assert against.
        screen->tableView()->scrollToRow({0, row}, ui::TableView::ScrollPosition::top, false);
        screen->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(screen->tableView()->cellForRow({0, row}));
    }
    bool emptyViewShown() {
        auto empty = screen->emptyView();
        // The empty view counts as shown only while it sits inside the table, not merely when it
        // exists.
        return empty && empty->superview() == screen->tableView().get();
    }
    void openScreen() {
        screen = open<QVMyAttornController>("account", "my_attorn", [](QVMyAttornController&) {});
        // 12 rows is the first fixture page of transferable debts.
        ASSERT_TRUE(await([&] { return rows() == 12; }));
        settle();
    }

    std::shared_ptr<QVMyAttornController> screen;
    // Only serves as the key that the observer is registered and removed under.
    std::shared_ptr<int> listener = std::make_shared<int>(0);
    int productListReloads = 0;
};

TEST_F(MyAttornScreenTest, EachTabShowsItsCategoryAndTheFooterAsksTheNextPage) {
    openScreen();
    EXPECT_EQ(screen->title(), "我的转让");
    EXPECT_EQ(pagesAsked(0), (std::vector<Json>{1}));
    auto first = cell<QVMyAttornCanTransferCell>(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lbTitle()->text(), "房贷通2016090302期");
    EXPECT_EQ(first->lbAmount()->text(), "8071.46");
    EXPECT_EQ(first->lbInterest()->text(), "10.80");
    EXPECT_EQ(first->lbEarnings()->text(), "182.43");
    EXPECT_FALSE(emptyViewShown());

    // Scrolled to the end: the paging footer shows and asks the next page.
    auto& table = *screen->tableView();
    // Setting the offset to the content height minus the visible height scrolls to the very end,
    // where the paging footer appears.
    table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
    table.layoutIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVMyAttornSectionFooterView>(table.footerView(0)));
    // 14 is the 12 rows of page one plus the 2 rows of page two.
    ASSERT_TRUE(await([&] { return rows() == 14; }));
    settle();
    EXPECT_EQ(pagesAsked(0), (std::vector<Json>{1, 2}));
    EXPECT_FALSE(userModel->hasMoreAttornData(QVMyAttornController::categoryCanTransfer));
    table.layoutIfNeeded();
    EXPECT_FALSE(table.footerView(0)) << "no footer once every page is held";

    // On sale and sold: the title row, then one row per debt.
    tap(*screen->btnTransferred());
    EXPECT_TRUE(screen->btnTransferred()->isSelected());
    EXPECT_FALSE(screen->btnCanTransfer()->isSelected());
    // 6 rows are the title row plus five debts.
    ASSERT_TRUE(await([&] { return rows() == 6; }));
    settle();
    // The selection bar moves under the chosen tab.
    EXPECT_EQ(screen->vSelected()->frame().origin.x, screen->btnTransferred()->frame().origin.x);
    auto title = cell<QVMyAttornTitleCell>(0);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->lbLeft()->text(), base::localized("str_title_and_apply_time"));
    EXPECT_EQ(title->lbRight()->text(), base::localized("str_price_and_status"));
    auto onSale = cell<QVMyTransferRecordCell>(1);
    ASSERT_TRUE(onSale);
    EXPECT_EQ(onSale->lbStatus()->text(), "转让中");
    EXPECT_FALSE(onSale->btnUndo()->isHidden());
    auto sold = cell<QVMyTransferRecordCell>(3);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->lbStatus()->text(), "已转让");
    EXPECT_TRUE(sold->btnUndo()->isHidden());

    // Bought: an empty list keeps its title row, with the empty view under it.
    sim->queueReply("searchMyDebtList", Json{{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", 0},
                                             {"debtList", Json::array()}});
    tap(*screen->btnCompleted());
    ASSERT_TRUE(await([&] { return pagesAsked(21).size() == 1; }));
    ASSERT_TRUE(awaitAnswers());
    // For an empty reply the model keeps no list and no further pages, yet the screen still shows
    // its title row.
    ASSERT_TRUE(userModel->getMyAttornList(8) == std::nullopt && !userModel->hasMoreAttornData(8));
    EXPECT_EQ(rows(), 1u);
    EXPECT_TRUE(emptyViewShown());
    EXPECT_EQ(cell<QVMyAttornTitleCell>(0)->lbLeft()->text(), base::localized("str_title_and_bought_time"));

    // Back on a tab whose list is held: shown at once, nothing asked.
    tap(*screen->btnCanTransfer());
    // Checked without awaiting: the held list is shown at once, and the page count stays at the
    // two from earlier.
    EXPECT_EQ(rows(), 14u);
    EXPECT_FALSE(emptyViewShown());
    EXPECT_EQ(pagesAsked(0).size(), 2u);
}

TEST_F(MyAttornScreenTest, WithdrawingADebtFromSaleIsAskedFirstAndReloadsTheTab) {
    openScreen();
    tap(*screen->btnTransferred());
    ASSERT_TRUE(await([&] { return rows() == 6; }));
    settle();
    auto onSale = cell<QVMyTransferRecordCell>(1);
    ASSERT_TRUE(onSale);
    // Read before any withdrawal so the request can be checked to carry this debt's id.
    const std::int32_t debtId = onSale->attornInfo()->debtInfo()->debtId;
    // The right column ends at the row's margin, the undo button clear of
    // the row's bottom edge.
    const double right = onSale->bounds().size.width - QVTradeViews::kMargin;
    EXPECT_EQ(onSale->lbAmount()->frame().maxX(), right);
    EXPECT_EQ(onSale->btnUndo()->frame().maxX(), right);
    // The undo button must end at least 8 points above the row's bottom.
    EXPECT_LE(onSale->btnUndo()->frame().maxY(), onSale->bounds().size.height - 8);

    // Cancelled: nothing is sent (the refused withdrawal below is the first request).
    tap(*onSale->btnUndo());
    auto sheets = ui::AlertView::visibleAlerts();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets.front()->buttonTitleAtIndex(1), "撤销转让");
    // Button 0 cancels the sheet; button 1 sends the withdrawal.
    pressAlertButton(0);

    // A statusCode of -1 is refused; a refusal must not tell the product lists to reload.
    sim->queueReply("unsellDebt", Json{{"statusCode", -1}, {"statusMessage", ""}});
    tap(*onSale->btnUndo());
    pressAlertButton(1);
    ASSERT_TRUE(awaitRequests("unsellDebt", 1));
    ASSERT_TRUE(await([&] { return toastText() == base::localized("hint_undo_failed"); }));
    EXPECT_EQ(sim->lastRequest("unsellDebt")->params.value("debtid", Json()), Json(debtId));
    EXPECT_EQ(productListReloads, 0);

    // Done: the tab's first page again, the product lists told, the toast.
    const auto pages = pagesAsked(19).size();
    // The queued refusal answered only the previous withdrawal, so this one succeeds.
    tap(*onSale->btnUndo());
    pressAlertButton(1);
    ASSERT_TRUE(await([&] { return toastText() == base::localized("hint_undo_success"); }));
    EXPECT_EQ(sim->requests("unsellDebt").size(), 2u);
    EXPECT_EQ(productListReloads, 1);
    ASSERT_TRUE(await([&] { return pagesAsked(19).size() == pages + 1; }));
    EXPECT_EQ(pagesAsked(19).back(), Json(1));
}

// One undo per sale: from the confirmation until the reply the row's undo is
// disabled, so no second sheet can send a second undo; a refusal enables it
// again.
TEST_F(MyAttornScreenTest, AnUndoOnItsWayDisablesTheRowsUndo) {
    openScreen();
    tap(*screen->btnTransferred());
    ASSERT_TRUE(await([&] { return rows() == 6; }));
    settle();
    // The handler blocks in wait() until open(), so the withdrawal stays pending while the row is
    // inspected.
    sim::ReplyGate gate;
    sim->setHandler("unsellDebt", [&gate](const sim::RecordedRequest&) {
        gate.wait();
        return Json{{"statusCode", -1}, {"statusMessage", ""}};
    });
    tap(*cell<QVMyTransferRecordCell>(1)->btnUndo());
    pressAlertButton(1);
    ASSERT_TRUE(awaitRequests("unsellDebt", 1));
    // Fetched again, since the row may have been reconfigured after the withdrawal was sent.
    auto onSale = cell<QVMyTransferRecordCell>(1);
    ASSERT_TRUE(onSale);
    EXPECT_FALSE(onSale->btnUndo()->isHidden());
    EXPECT_FALSE(onSale->btnUndo()->isEnabled());
    EXPECT_EQ(onSale->btnUndo()->currentTitleColor(), QVTradeViews::kCaption) << "shown disabled";
    tap(*onSale->btnUndo());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty()) << "no second sheet";

    gate.open();
    ASSERT_TRUE(await([&] { return toastText() == base::localized("hint_undo_failed"); }));
    settle();
    // Once the refusal arrives the undo is enabled again, and only the one request was ever sent.
    EXPECT_TRUE(cell<QVMyTransferRecordCell>(1)->btnUndo()->isEnabled());
    EXPECT_EQ(sim->requests("unsellDebt").size(), 1u);
}

// A row given no debt, after showing one, shows nothing of it: no title, no
// figures, no button that would act on nothing.
TEST_F(MyAttornScreenTest, ARowGivenNoDebtShowsNone) {
    // One debt on sale, shared by all three cell types, so the action buttons show before the
    // cells are cleared.
    auto debt = std::make_shared<DebtTradeInfo>();
    debt->debtInfo()->loanInfo()->baseInfo()->title = "房贷通";
    debt->debtInfo()->status = QVMyTransferRecordCell::statusOnSale;
    debt->tradeDate = "2016-09-03";

    auto canTransfer = std::make_shared<QVMyAttornCanTransferCell>();
    canTransfer->setAttornInfo(debt);
    ASSERT_FALSE(canTransfer->btnTransfer()->isHidden());
    canTransfer->setAttornInfo(nullptr);
    EXPECT_EQ(canTransfer->lbTitle()->text(), "");
    EXPECT_EQ(canTransfer->lbTime()->text(), "");
    EXPECT_TRUE(canTransfer->btnTransfer()->isHidden());

    auto onSale = std::make_shared<QVMyTransferRecordCell>();
    onSale->setAttornInfo(debt);
    ASSERT_FALSE(onSale->btnUndo()->isHidden());
    onSale->setAttornInfo(nullptr);
    EXPECT_EQ(onSale->lbTitle()->text(), "");
    EXPECT_EQ(onSale->lbStatus()->text(), "");
    EXPECT_TRUE(onSale->btnUndo()->isHidden());

    auto bought = std::make_shared<QVMyAttornBoughtCell>();
    bought->setAttornInfo(debt);
    bought->setAttornInfo(nullptr);
    EXPECT_EQ(bought->lbTitle()->text(), "");
    EXPECT_EQ(bought->lbDate()->text(), "");
}

// After a sale the model has emptied the transferable debts: the table shows
// none of them at once, not old rows while the list is asked again.
TEST_F(MyAttornScreenTest, TheListEmptiedByASaleLeavesTheTableAtOnce) {
    openScreen();
    sim::ReplyGate gate;
    // The page is read up front; the handler returns it only after the gate opens, so the reload
    // stays pending while the table is checked.
    const Json page = fixture("searchMyDebtList@searchtype=0");
    sim->setHandler("searchMyDebtList", [&](const sim::RecordedRequest&) {
        gate.wait();
        return page;
    });
    // A statusCode 0 result for a sold debt makes the model empty its transferable list; the
    // reload notification then redraws the table from that empty list.
    userModel->onTransferResult(std::make_shared<RequestResult>(0), 7001);
    QVNotificationHelper::notify(QVNotificationName::my_attorn__list_reload, nullptr);
    settle();
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(rows(), 0u);
    EXPECT_TRUE(screen->tableView()->visibleCells().empty());
    EXPECT_TRUE(emptyViewShown());
    gate.open();
    // Once the reload is released, the fixture page brings back all 12 rows.
    ASSERT_TRUE(await([&] { return rows() == 12; }));
}

} // namespace
