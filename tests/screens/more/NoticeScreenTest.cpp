/*
 * Opens the notice list from a row of the more page and checks its rows, its paging and what a
 * tapped notice opens. The open helper selects the more tab, taps the row, waits until the list
 * has rows, then reloads the table so its cells show that data. The help centre's second page is
 * asked for by scrolling to its last row.
 */
#include "MoreTest.h"

#include "screens/more/QVMoreController.h"
#include "screens/more/QVNoticeCell.h"
#include "screens/more/QVNoticeController.h"

#include "core/models/config/QVConfigModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "shell/QVWebViewController.h"

#include <gtest/gtest.h>

namespace {

class NoticeScreenTest : public more_test::MoreAppTest {
protected:
    // The list opened from the "more" page's row, its first page come.
    std::shared_ptr<QVNoticeController> open(QVMoreController::Row row) {
        selectTab(QVMainController::kMoreTab);
        auto more = std::dynamic_pointer_cast<QVMoreController>(mainController()->viewControllers().at(3));
        auto table = more->tableView();
        EXPECT_TRUE(ui::ScrollDriver::tapRow(*table, QVMoreController::indexPathOf(row)));
        settle();
        auto screen = std::dynamic_pointer_cast<QVNoticeController>(topScreen());
        EXPECT_TRUE(screen);
        // Waits until the first page has filled the table; the reload then rebuilds the cells from
        // that page's data.
        EXPECT_TRUE(await([&] { return screen->tableView()->numberOfRows(0) > 0; }));
        screen->tableView()->reloadData();
        settle();
        return screen;
    }
};

TEST_F(NoticeScreenTest, HelpCentreShowsTitlesOnlyAndPagesOnItsLastRow) {
    auto screen = open(QVMoreController::rowCenter);
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    // 12 of 14 entries and the row that asks the rest.
    EXPECT_EQ(table->numberOfRows(0), 13u);
    auto first = std::dynamic_pointer_cast<QVNoticeCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "如何注册成为平台用户？");
    // Help centre entries show only a title; their time label stays empty.
    EXPECT_EQ(first->timeLabel()->text(), "");

    // The request count is taken before scrolling to prove that reaching the last row sends
    // exactly one page request.
    const auto pages = sim->requests("getCompanyNotice").size();
    table->scrollToRow({0, 12}, ui::TableView::ScrollPosition::none, false);
    settle();
    ASSERT_TRUE(await([&] { return configModel->centerList() && configModel->centerList()->size() == 14; }));
    settle();
    EXPECT_EQ(sim->requests("getCompanyNotice").size(), pages + 1);
    // Once all 14 entries have come, the paging row is gone and the count is 14 rather than 15.
    EXPECT_EQ(table->numberOfRows(0), 14u);
    // The notices never show the help centre's entries.
    EXPECT_FALSE(configModel->noticeList() && configModel->noticeList()->size() > 3);
}

TEST_F(NoticeScreenTest, ANoticeShowsItsDateAndOpensItsText) {
    auto screen = open(QVMoreController::rowNotice);
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    // Three notices and no paging row, since this list fits in one page.
    EXPECT_EQ(table->numberOfRows(0), 3u);
    auto first = std::dynamic_pointer_cast<QVNoticeCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->timeLabel()->text(), "2016-11-08");
    // Tapping a notice pushes a web page titled with that notice and showing its text.
    ASSERT_TRUE(ui::ScrollDriver::tapRow(*table, {0, 0}));
    settle();
    auto web = std::dynamic_pointer_cast<QVWebViewController>(topScreen());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "关于双十一加息活动的公告");
    EXPECT_NE(web->htmlContent().find("<h3>关于双十一加息活动的公告</h3>"), std::string::npos);
}

} // namespace
