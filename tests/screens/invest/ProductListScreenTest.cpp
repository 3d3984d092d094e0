#include "screens/invest/QVInvestController.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/invest/QVInvestTableCell.h"
#include "screens/invest/QVLoadingRow.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "tests/screens/invest/InvestScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

class ProductListScreenTest : public InvestScreenTest {
protected:
    void SetUp() override {
        InvestScreenTest::SetUp();
        ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), 1));
        settle();
        list = std::dynamic_pointer_cast<QVInvestController>(mainController()->viewControllers().at(1));
        ASSERT_TRUE(list);
        ASSERT_TRUE(await([&] { return investModel->investList().size() == 10; }));
        // The home page's list is asked with the same command: its answer
        // must not take a reply queued for this list.
        awaitHomeLists();
    }

    ui::TableView& table() { return *list->tableView(); }
    std::size_t rows() { return table().numberOfRows(0); }
    // The page numbers asked of a list command, in order.
    std::vector<std::int64_t> pagesAsked(const char* command) {
        std::vector<std::int64_t> pages;
        for (const auto& request : sim->requests(command)) {
            if (std::string(command) == "searchInvestList" && request.params.value("isindex", Json()) != Json(1))
                continue;
            pages.push_back(paramOf(request.params, "pageno", 1));
        }
        return pages;
    }
    bool emptyViewShown() { return list->emptyView() && list->emptyView()->superview(); }
    void tapButton(ui::Button& button) {
        ASSERT_TRUE(ui::InputDriver::tap(button));
        settle();
    }
    // Drags the list up until its end is in view, a page at a time, as long
    // as pages come; answers the rows then.
    std::size_t scrollToTheEnd(const std::vector<std::int32_t>& ids) {
        for (int guard = 0; guard < 20; ++guard) {
            const std::size_t held = ids.size();
            const double end = table().contentSize().height - table().bounds().size.height;
            ui::ScrollDriver::scrollBy(table(), {0, end - table().contentOffset().y + 50});
            settle();
            if (rows() == ids.size()) break; // no loading row any more
            if (!await([&] { return ids.size() > held; })) break;
            settle();
        }
        return rows();
    }
    std::shared_ptr<QVInvestController> list;
};

// Both lists page to their last, short page: every entry once, every page
// asked once, and the loading row gone at the end.
TEST_F(ProductListScreenTest, BothListsPageToTheirLastShortPageWithNoEntryTwice) {
    struct Case {
        std::int64_t tab;
        const char* command;
        std::size_t total;
        std::int64_t pages;
    };
    for (const Case& c : std::vector<Case>{{0, "searchInvestList", 72, 8}, {1, "searchDebtList", 23, 3}}) {
        SCOPED_TRACE(c.command);
        if (c.tab == 1) {
            tapButton(*list->btnAttorn());
            ASSERT_TRUE(await([&] { return investModel->attornList().size() == 10; }));
            settle();
        }
        const auto& ids = c.tab == 0 ? investModel->investList() : investModel->attornList();
        EXPECT_EQ(rows(), 11u); // a page and the loading row
        EXPECT_EQ(scrollToTheEnd(ids), c.total);
        EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), c.total);
        std::vector<std::int64_t> expected;
        for (std::int64_t page = 1; page <= c.pages; ++page) expected.push_back(page);
        EXPECT_EQ(pagesAsked(c.command), expected);
        EXPECT_FALSE(emptyViewShown());
    }
}

// A pull asks the first page of the shown list and puts it in place of
// what was held; a failed page ends the pull and keeps the rows.
TEST_F(ProductListScreenTest, PullToRefreshReplacesTheFirstPageAndAFailureKeepsTheRows) {
    const auto& ids = investModel->investList();
    ui::ScrollDriver::scrollBy(table(), {0, 1500});
    settle();
    ASSERT_TRUE(await([&] { return ids.size() == 20; }));
    settle();

    sim->queueReply("searchInvestList", {{"statusCode", 0},
                                         {"totalrows", 1},
                                         {"investList", {{{"loanid", 1099}, {"title", "新标"}, {"status", 300}}}}});
    ui::ScrollDriver::scrollBy(table(), {0, -table().contentOffset().y});
    ui::ScrollDriver::drag(table(), {0, 200});
    auto header = table().refreshHeader();
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(await([&] { return !header->isRefreshing(); }));
    settle();
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1099}));
    EXPECT_EQ(rows(), 1u);
    auto cell = std::dynamic_pointer_cast<QVInvestTableCell>(table().cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->title()->text(), "新标");

    sim->queueReply("searchInvestList", {{"statusCode", 1}, {"statusMessage", "系统繁忙"}});
    ui::ScrollDriver::drag(table(), {0, 200});
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(await([&] { return !header->isRefreshing(); }));
    settle();
    EXPECT_EQ(rows(), 1u);
    EXPECT_FALSE(toastText());
}

// The empty view shows when the shown list has no rows and no more pages;
// an empty list that still has pages shows the loading row instead.
TEST_F(ProductListScreenTest, EmptyViewByRowsAndPages) {
    sim->queueReply("searchInvestList", {{"statusCode", 0}, {"totalrows", 0}, {"investList", Json::array()}});
    ui::ScrollDriver::drag(table(), {0, 200});
    ASSERT_TRUE(await([&] { return investModel->investList().empty(); }));
    settle();
    EXPECT_EQ(rows(), 0u);
    EXPECT_TRUE(emptyViewShown());
    EXPECT_EQ(list->emptyView()->superview(), list->tableView().get());

    // The server counts rows that its page left out: the loading row shows
    // instead of the empty view, and asks again.
    sim->queueReply("searchInvestList", {{"statusCode", 0}, {"totalrows", 3}, {"investList", Json::array()}});
    ::sim::Fault slow = ::sim::Fault::delayed(std::chrono::milliseconds(300));
    slow.times = 2;
    sim->setFault("searchInvestList", slow);
    const std::size_t asked = pagesAsked("searchInvestList").size();
    ui::ScrollDriver::drag(table(), {0, 200});
    ASSERT_TRUE(await([&] { return investModel->totalInvestItemCount() == 3; }));
    settle();
    EXPECT_EQ(rows(), 1u);
    EXPECT_FALSE(emptyViewShown());
    ASSERT_TRUE(await([&] { return pagesAsked("searchInvestList").size() == asked + 2; }));
    ASSERT_TRUE(await([&] { return investModel->investList().size() == 10; }));
    settle();
    EXPECT_FALSE(emptyViewShown());
}

// The debt list is first asked when its tab opens; going back to loans
// with rows held asks nothing; a reload after a payment asks only the shown
// tab's list.
TEST_F(ProductListScreenTest, TabsAskTheirListOnceAndReloadTheShownOne) {
    EXPECT_TRUE(pagesAsked("searchDebtList").empty());
    tapButton(*list->btnAttorn());
    EXPECT_EQ(list->tabIndex(), 1);
    EXPECT_TRUE(list->btnAttorn()->isSelected());
    EXPECT_FALSE(list->btnInvest()->isSelected());
    EXPECT_DOUBLE_EQ(list->vSelector()->frame().origin.x, list->btnAttorn()->frame().origin.x);
    ASSERT_TRUE(await([&] { return investModel->attornList().size() == 10; }));
    settle();

    tapButton(*list->btnInvest());
    EXPECT_EQ(rows(), 11u);
    tapButton(*list->btnAttorn());
    EXPECT_EQ(pagesAsked("searchDebtList"), (std::vector<std::int64_t>{1}));

    const std::size_t loans = pagesAsked("searchInvestList").size();
    QVNotificationHelper::notify(QVNotificationName::invest__list_reload, nullptr);
    ASSERT_TRUE(awaitRequests("searchDebtList", 2));
    // A loan page asked now is the next loan request the server sees.
    investModel->queryInvestList(0);
    ASSERT_TRUE(await([&] { return pagesAsked("searchInvestList").size() >= loans + 1; }));
    // No other loan page comes with it.
    EXPECT_FALSE(await([&] { return pagesAsked("searchInvestList").size() > loans + 1; }, std::chrono::milliseconds(300)));
}

// Each tab keeps its own place in the list: the loans come back where they
// were left after the debts were scrolled to their end, with their rows.
TEST_F(ProductListScreenTest, EachTabKeepsItsOwnScrollPosition) {
    ui::ScrollDriver::scrollBy(table(), {0, 300});
    settle();
    const double loansAt = table().contentOffset().y;
    tapButton(*list->btnAttorn());
    ASSERT_TRUE(await([&] { return investModel->attornList().size() == 10; }));
    settle();
    EXPECT_EQ(table().contentOffset().y, table().minimumOffset().y) << "the debts start at their top";
    scrollToTheEnd(investModel->attornList());
    const double debtsAt = table().contentOffset().y;

    tapButton(*list->btnInvest());
    EXPECT_EQ(table().contentOffset().y, loansAt);
    EXPECT_FALSE(table().visibleCells().empty());
    tapButton(*list->btnAttorn());
    EXPECT_EQ(table().contentOffset().y, debtsAt) << "the debts where they were left, at their end";
}

// A loan opens the product detail, a debt the transfer detail; each tap is
// counted with the row's id under "loanId".
TEST_F(ProductListScreenTest, RowsOpenTheirDetailAndAreCounted) {
    struct Case {
        std::int64_t tab;
        std::int32_t id;
        const char* scene;
        int page, control;
    };
    for (const Case& c : std::vector<Case>{{0, 1001, "invest_detail", 105, 6}, {1, 3102, kAttornDetail, 106, 7}}) {
        SCOPED_TRACE(c.scene);
        if (c.tab == 1) {
            tapButton(*list->btnAttorn());
            ASSERT_TRUE(await([&] { return investModel->attornList().size() == 10; }));
            settle();
        }
        const std::size_t events = sim->requests("sendLoginDataLog").size();
        ASSERT_TRUE(ui::ScrollDriver::tapRow(table(), {0, 1}));
        settle();
        EXPECT_EQ(stackScenes(), (std::vector<std::string>{"QVMainController", c.scene}));
        ASSERT_TRUE(awaitRequests("sendLoginDataLog", events + 1));
        const Json event = sim->requests("sendLoginDataLog").back().params;
        EXPECT_EQ(event.value("pageId", Json()), Json(c.page));
        EXPECT_EQ(event.value("controlId", Json()), Json(c.control));
        EXPECT_NE(event.value("param", std::string()).find("\"loanId\":" + std::to_string(c.id)), std::string::npos)
            << event.dump();
        rootNavigation()->popViewController(false);
        settle();
    }
}

// A reload that shortens the list while the person is elsewhere (a payment
// finished, a session ended) brings the place in the list within the rows
// that remain: the tab opens on rows, not on empty grey.
TEST_F(ProductListScreenTest, AShorterReloadWhileAwayStillShowsRows) {
    const auto& ids = investModel->investList();
    ASSERT_EQ(scrollToTheEnd(ids), 72u);
    ASSERT_GT(table().contentOffset().y, 2000);
    ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), 3));
    settle();

    // The first page puts its 10 rows in place of the 72 (the list, laid out
    // at its old place, may go on to ask the next page at once, which can
    // come before the test looks).
    QVNotificationHelper::notify(QVNotificationName::invest__list_reload, nullptr);
    ASSERT_TRUE(await([&] { return ids.size() < 72; }));
    settle();
    ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), 1));
    settle();
    EXPECT_LE(table().contentOffset().y, table().maximumOffset().y);
    EXPECT_FALSE(table().visibleCells().empty());
    EXPECT_TRUE(table().cellForRow({0, 10})) << "the loading row at the end is in view";
}

} // namespace
