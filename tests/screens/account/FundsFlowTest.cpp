/*
 * Tests the funds-flow list reached from the account tab: the filter codes and page numbers each
 * request sends, how the filter bar and rows show the replies, and how paging, pulls, failed and
 * empty replies behave. SetUp counts my_fundsflow_list notifications in replies. waitForPage pairs
 * that count with the number of searchMoneyRecordList requests, so a test moves on only once the
 * reply to its latest request has been handled. open must run first in each screen test, because
 * it sets screen, which the helpers dereference.
 */
#include "AccountTest.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagingFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toast.h"
#include "screens/account/QVAccountController.h"
#include "screens/account/QVFundsFlowCell.h"
#include "screens/account/QVFundsFlowController.h"
#include "screens/account/QVFundsFlowHeaderView.h"
#include "shell/views/QVPickerContainerViewController.h"
#include "shell/views/QVPickerController.h"
#include "shell/views/QVTitleView.h"

namespace {

class FundsFlowTest : public AccountTest {
protected:
    // Logs in, opens the account tab and its funds-flow row, and waits for
    // the first page.
    void open() {
        login();
        ASSERT_TRUE(tapTab(QVMainController::kAccountTab));
        // The main controller's tab at index 2 is the account page; its row {0, 2} opens the funds
        // flow.
        auto account = std::dynamic_pointer_cast<QVAccountController>(mainController()->viewControllers()[2]);
        ASSERT_TRUE(tapRow(*account->tableView(), {0, 2}));
        screen = std::dynamic_pointer_cast<QVFundsFlowController>(topController());
        ASSERT_TRUE(screen);
        // The first display sends one request, so the wait is for count 1.
        waitForPage(1);
    }
    // Waits for the reply to the `count`th funds-flow request.
    void waitForPage(std::size_t count) {
        // Both counts run from the start of the test, e.g. waitForPage(3) waits for a third
        // request and a third reply notification.
        ASSERT_TRUE(awaitRequests("searchMoneyRecordList", count));
        // A request alone is not enough: the list changes only once its reply notification has
        // been handled.
        ASSERT_TRUE(await([&] { return replies >= count; }));
        settle();
    }
    void SetUp() override {
        AccountTest::SetUp();
        // Registered in SetUp, before any request, so no reply notification goes uncounted.
        QVNotificationHelper::addObserver(token, [this](const base::Notification&) { ++replies; },
                                          QVNotificationName::my_fundsflow_list);
    }
    // Dereferenced without a check, so it is called only after at least one request.
    sim::RecordedRequest lastRequest() { return *sim->lastRequest("searchMoneyRecordList"); }
    ui::TableView& table() { return *screen->tableView(); }
    std::vector<std::string> barTitles() {
        auto bar = screen->tableHeaderView();
        // Index 0 is the record-type title and index 1 the time-range title; the tests compare
        // them by position.
        return {bar->titleRecordView()->lbTitle()->text(), bar->titleTimeView()->lbTitle()->text()};
    }
    // Taps a filter's title and waits for its sheet.
    QVPickerContainerViewController& openFilter(std::int64_t type) {
        auto bar = screen->tableHeaderView();
        // Any filter other than recordType is treated as the time filter, both here and for the
        // picker chosen below.
        EXPECT_TRUE(ui::InputDriver::tap(type == QVFundsFlowHeaderView::recordType ? *bar->titleRecordView()
                                                                                   : *bar->titleTimeView()));
        settle();
        auto picker = type == QVFundsFlowHeaderView::recordType ? screen->typePickerController()
                                                                : screen->timePickerController();
        return *picker->containerViewController();
    }
    // The texts of the rows in view: title, amount, time.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> out;
        for (const auto& path : table().indexPathsForVisibleRows()) {
            auto cell = std::dynamic_pointer_cast<QVFundsFlowCell>(table().cellForRow(path));
            out.push_back({cell->lbTitle()->text(), cell->lbMoney()->text(), cell->lbTime()->text()});
        }
        return out;
    }
    static Json entry(int type, const std::string& name, const std::string& target, const std::string& time,
                      const std::string& amount) {
        // Builds one moneyRecordList entry with the reply's field names; amount is a text such as
        // "12.5元".
        return {{"recordtype", type}, {"recordtypename", name}, {"loantitle", target}, {"createtime", time},
                {"amount", amount}};
    }

    std::shared_ptr<QVFundsFlowController> screen;
    std::size_t replies = 0;
    std::shared_ptr<int> token = std::make_shared<int>();
};

TEST_F(FundsFlowTest, FirstDisplayAsksPageOneOfEverything) {
    open();
    ASSERT_EQ(sim->requests("searchMoneyRecordList").size(), 1u);
    const Json& params = lastRequest().params;
    // Defaults of 0 and -9 fail the check when a field is missing, since no expected value equals
    // them.
    EXPECT_EQ(params.value("pageno", 0), 1);
    // recordtype 0 and timetype 4 are the codes of the two "all" rows, as the sheet test maps
    // them.
    EXPECT_EQ(params.value("recordtype", -9), 0);
    EXPECT_EQ(params.value("timetype", -9), 4);
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"流水类型：全部", "时间范围：全部"}));
    EXPECT_EQ(screen->navigationItem().title(), base::localized("str_account_fundsflow"));
    // The demo reply's first page fills 12 rows and leaves the paging footer shown.
    EXPECT_EQ(table().numberOfRows(0), 12u);
    EXPECT_FALSE(table().pagingFooter()->isHidden());
    // The empty view may be absent or present but detached; either passes.
    EXPECT_FALSE(screen->emptyView() && screen->emptyView()->superview());
}

// Each filter's choice is sent with a first page; the server's answer
// replaces the list.
TEST_F(FundsFlowTest, FiltersAreSentAsChosen) {
    open();
    struct Case {
        std::int64_t filter;
        std::size_t row;
        int recordType;
        int timeType;
        std::vector<std::string> bar;
        std::size_t rows;
    };
    // Each case changes one filter on top of the one before, e.g. the second picks row 6 of the
    // type sheet, sending recordtype -1 while timetype stays 0 from the first case.
    const Case cases[] = {
        {QVFundsFlowHeaderView::timeType, 4, 0, 0, {"流水类型：全部", "时间范围：最近一周"}, 10},
        {QVFundsFlowHeaderView::recordType, 6, -1, 0, {"流水类型：其他", "时间范围：最近一周"}, 0},
        {QVFundsFlowHeaderView::timeType, 0, -1, 4, {"流水类型：其他", "时间范围：全部"}, 10},
        {QVFundsFlowHeaderView::recordType, 4, 100, 4, {"流水类型：充值", "时间范围：全部"}, 6},
        {QVFundsFlowHeaderView::timeType, 1, 100, 3, {"流水类型：充值", "时间范围：最近三个月"}, 3},
    };
    // open already sent the first request, so counting starts at 1.
    std::size_t asked = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar[0] + c.bar[1]);
        auto& sheet = openFilter(c.filter);
        ASSERT_TRUE(sheet.pickerView()->pick(c.row, 0));
        ASSERT_TRUE(ui::InputDriver::tap(*sheet.okButton()));
        settle();
        waitForPage(++asked);
        const Json& params = lastRequest().params;
        EXPECT_EQ(params.value("pageno", 0), 1);
        EXPECT_EQ(params.value("recordtype", -9), c.recordType);
        EXPECT_EQ(params.value("timetype", -9), c.timeType);
        EXPECT_EQ(barTitles(), c.bar);
        // Row counts follow the simulator's reply to each filter pair, e.g. 6 recharge rows over
        // the whole time range.
        EXPECT_EQ(table().numberOfRows(0), c.rows);
        // Confirming must dismiss the sheet.
        EXPECT_FALSE(screen->presentedViewController());
    }
    // Each sheet opens again on the row last confirmed in it.
    EXPECT_EQ(openFilter(QVFundsFlowHeaderView::recordType).pickerView()->selectedRow(0), 4);
}

// Every row of each sheet is sent as the server's code of that row and
// titles the bar with its own text.
TEST_F(FundsFlowTest, EveryRowOfEachSheetSendsItsCode) {
    open();
    struct Row {
        const char* key;
        int code;
    };
    // The type sheet has 7 rows and the time sheet 5, each listed in sheet order with the code it
    // must send.
    const struct {
        std::int64_t filter;
        const char* param;
        std::vector<Row> rows;
    } sheets[] = {
        {QVFundsFlowHeaderView::recordType,
         "recordtype",
         {{"str_flowtype_all", 0}, {"str_flowtype_principal", 220}, {"str_flowtype_interest", 230},
          {"str_flowtype_invest", 1350}, {"str_flowtype_charge", 100}, {"str_flowtype_cash", 1100},
          {"str_flowtype_other", -1}}},
        {QVFundsFlowHeaderView::timeType,
         "timetype",
         {{"str_flowperiod_all", 4}, {"str_flowperiod_three_months", 3}, {"str_flowperiod_two_months", 2},
          {"str_flowperiod_one_month", 1}, {"str_flowperiod_recent", 0}}},
    };
    // One request per pick, 12 in all after the first.
    std::size_t asked = 1;
    for (const auto& sheet : sheets) {
        // Type picks retitle the first title and time picks the second.
        const std::size_t titleIndex = sheet.filter == QVFundsFlowHeaderView::recordType ? 0 : 1;
        for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
            SCOPED_TRACE(sheet.rows[i].key);
            auto& picker = openFilter(sheet.filter);
            ASSERT_TRUE(picker.pickerView()->pick(i, 0));
            ASSERT_TRUE(ui::InputDriver::tap(*picker.okButton()));
            settle();
            waitForPage(++asked);
            EXPECT_EQ(lastRequest().params.value("pageno", 0), 1);
            EXPECT_EQ(lastRequest().params.value(sheet.param, -9), sheet.rows[i].code);
            const std::string title = barTitles()[titleIndex];
            // A title is its prefix, a full-width colon, then the picked row's localized text.
            EXPECT_TRUE(title.ends_with("：" + base::localized(sheet.rows[i].key))) << title;
        }
    }
}

// A cancelled sheet keeps the title and the filter and asks nothing.
TEST_F(FundsFlowTest, CancellingASheetKeepsTheFilter) {
    open();
    auto& sheet = openFilter(QVFundsFlowHeaderView::recordType);
    ASSERT_TRUE(sheet.pickerView()->pick(3, 0));
    // Tapping the background dismisses the sheet without confirming row 3.
    ASSERT_TRUE(ui::InputDriver::tap(*sheet.backgroundButton()));
    settle();
    EXPECT_EQ(barTitles()[0], "流水类型：全部");
    EXPECT_EQ(screen->tableHeaderView()->titleRecordView()->type(), 1); // the arrow closed again
    // The pull forces a request whose parameters show which filter the screen still holds.
    pull(table());
    waitForPage(2);
    EXPECT_EQ(lastRequest().params.value("recordtype", -9), 0);
}

// Scrolling to the end asks the next page until a short page ends the list.
TEST_F(FundsFlowTest, PagingToTheLastShortPage) {
    open();
    auto& sheet = openFilter(QVFundsFlowHeaderView::recordType);
    ASSERT_TRUE(sheet.pickerView()->pick(3, 0)); // investments: 25 entries
    ASSERT_TRUE(ui::InputDriver::tap(*sheet.okButton()));
    settle();
    waitForPage(2);
    // 25 entries at 12 a page take pages 1 to 3: scrolling to the end asks pages 2 and 3, and 12 +
    // 12 + 1 rows end the list.
    for (std::size_t page = 2; page <= 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_FALSE(table().pagingFooter()->isHidden());
        // 5000 points reaches the end of the loaded rows, which triggers the next page's request.
        ui::ScrollDriver::scrollBy(table(), {0, 5000});
        waitForPage(page + 1);
        EXPECT_EQ(lastRequest().params.value("pageno", 0), static_cast<int>(page));
        EXPECT_EQ(lastRequest().params.value("recordtype", -9), 1350);
    }
    EXPECT_EQ(table().numberOfRows(0), 25u);
    // The third page's single entry is short of a full page, so the footer hides and a further
    // scroll sends nothing, leaving 4 requests in all.
    EXPECT_TRUE(table().pagingFooter()->isHidden());
    ui::ScrollDriver::scrollBy(table(), {0, 5000});
    settle();
    EXPECT_EQ(sim->requests("searchMoneyRecordList").size(), 4u);
}

// Every row shows its own entry, also in a cell that showed another before.
TEST_F(FundsFlowTest, RowsShowTheirEntryInReusedCells) {
    Json list = Json::array();
    // Odd entries carry a name, target, time and positive amount; even ones are blank with "-3元",
    // or "0" at every fourth, so neighbouring rows differ in every text.
    for (int i = 0; i < 40; ++i) {
        if (i % 2) list.push_back(entry(220, "回款本金", "房贷通" + std::to_string(i), "2016-11-0" + std::to_string(i % 10) + " 00:30:00", "12.5元"));
        else list.push_back(entry(100, "", "", "", i % 4 ? "-3元" : "0"));
    }
    sim->setReply("searchMoneyRecordList", {{"statusCode", 0}, {"totalrows", 40}, {"moneyRecordList", list}});
    open();
    auto expected = [&](std::size_t i) -> std::vector<std::string> {
        // Odd rows join name and target with a dash, sign the amount with two decimals and keep
        // only the date, e.g. row 13 gives "+12.50" and "2016-11-03".
        if (i % 2) return {"回款本金-房贷通" + std::to_string(i), "+12.50", "2016-11-0" + std::to_string(i % 10)};
        // Blank entries give an empty title and time; an even i with i % 4 nonzero shows "-3.00",
        // otherwise "0.00".
        return {"", i % 4 ? "-3.00" : "0.00", ""};
    };
    // Six scrolls of 300 points bring later rows into cells that showed earlier ones.
    for (int scroll = 0; scroll < 6; ++scroll) {
        for (const auto& path : table().indexPathsForVisibleRows()) {
            auto cell = std::dynamic_pointer_cast<QVFundsFlowCell>(table().cellForRow(path));
            ASSERT_TRUE(cell);
            EXPECT_EQ((std::vector<std::string>{cell->lbTitle()->text(), cell->lbMoney()->text(),
                                                cell->lbTime()->text()}),
                      expected(path.row))
                << path.row;
        }
        ui::ScrollDriver::scrollBy(table(), {0, 300});
        settle();
    }
}

TEST_F(FundsFlowTest, CellTexts) {
    struct Case {
        int type;
        const char* name;
        const char* target;
        double amount;
        const char* title;
        const char* money;
    };
    // Positive amounts get a plus sign and zero none, and amounts round to two decimals, e.g.
    // 0.004 shows "0.00"; an empty target still keeps the dash after the name.
    const Case cases[] = {
        {100, "充值", "车贷宝", 12.5, "充值", "+12.50"},   {1100, "提现", "车贷宝", -3, "提现", "-3.00"},
        {220, "回款本金", "房贷通", 0, "回款本金-房贷通", "0.00"}, {1350, "投资", "", 0.004, "投资-", "0.00"},
    };
    for (const Case& c : cases) {
        FundsFlow flow;
        flow.type = c.type;
        flow.typeName = c.name;
        flow.target = c.target;
        flow.tradeAmount = c.amount;
        EXPECT_EQ(QVFundsFlowCell::titleText(flow), c.title);
        EXPECT_EQ(QVFundsFlowCell::moneyText(flow), c.money);
    }
}

// A failed change of filter leaves no rows of the old filter under the new
// one, and the next page asked is of the filter shown.
TEST_F(FundsFlowTest, AFailedFilterChangeShowsNoRowsOfTheOldFilter) {
    open();
    ASSERT_EQ(table().numberOfRows(0), 12u);
    // The queued failure answers only the next request; later requests get the normal reply again,
    // as the final 12 rows show.
    sim->queueReply("searchMoneyRecordList", {{"statusCode", -99}, {"statusMessage", "系统繁忙"}});
    auto& sheet = openFilter(QVFundsFlowHeaderView::recordType);
    ASSERT_TRUE(sheet.pickerView()->pick(3, 0)); // investments
    ASSERT_TRUE(ui::InputDriver::tap(*sheet.okButton()));
    settle();
    waitForPage(2);
    EXPECT_EQ(barTitles()[0], "流水类型：" + base::localized("str_flowtype_invest"));
    // The old filter's 12 rows are dropped even though the request of the new filter failed.
    EXPECT_EQ(table().numberOfRows(0), 0u);
    EXPECT_TRUE(table().pagingFooter()->isHidden());
    ui::ScrollDriver::scrollBy(table(), {0, 5000});
    settle();
    EXPECT_EQ(sim->requests("searchMoneyRecordList").size(), 2u) << "no next page onto nothing";

    // The pull asks the first page of the filter shown.
    pull(table());
    waitForPage(3);
    EXPECT_EQ(lastRequest().params.value("pageno", 0), 1);
    EXPECT_EQ(lastRequest().params.value("recordtype", -9), 1350);
    // The pull's normal reply fills the list with 12 rows again.
    EXPECT_EQ(table().numberOfRows(0), 12u);
}

// An empty list shows the empty view below the bar, which stays usable; a
// failed reply keeps the rows and says nothing.
TEST_F(FundsFlowTest, EmptyAndFailedReplies) {
    open();
    // Unlike a queued reply, this failure answers every request until it is replaced.
    sim->setReply("searchMoneyRecordList", {{"statusCode", -99}, {"statusMessage", "系统繁忙"}});
    pull(table());
    waitForPage(2);
    // A failed pull keeps the 12 rows, shows no toast and still ends the refresh.
    EXPECT_EQ(table().numberOfRows(0), 12u);
    EXPECT_FALSE(toastText());
    EXPECT_FALSE(table().refreshHeader()->isRefreshing());

    sim->setReply("searchMoneyRecordList", {{"statusCode", 0}, {"totalrows", 0}, {"moneyRecordList", Json::array()}});
    pull(table());
    waitForPage(3);
    EXPECT_EQ(table().numberOfRows(0), 0u);
    auto empty = screen->emptyView();
    ASSERT_TRUE(empty && empty->superview());
    // The empty view starts just below the filter bar, whose height is its offset.
    EXPECT_EQ(empty->frame().origin.y, QVFundsFlowHeaderView::height);
    EXPECT_TRUE(table().pagingFooter()->isHidden());
    // A filter sheet must still open over the empty list.
    EXPECT_TRUE(openFilter(QVFundsFlowHeaderView::timeType).isViewLoaded());
}

} // namespace
