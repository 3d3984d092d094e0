/*
 * Tests the red envelope screen reached from the account tab: which status and page each
 * getRedMoneyList request sends for the current and history tabs, how a cell shows each kind of
 * envelope, and what empty and failed replies leave on screen. SetUp counts my_redenvelope_list
 * notifications, and waitFor pairs that count with the request count, both running from the start
 * of the test, so a test continues only once its latest reply has been handled. open logs in, taps
 * row {1, 0} of the account page and waits for the first page.
 */
#include "AccountTest.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/view/QVColor.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewInspector.h"
#include "screens/account/QVAccountController.h"
#include "screens/account/QVRedEnvelopeCell.h"
#include "screens/account/QVRedEnvelopeController.h"
#include "shell/views/QVRulesAlertView.h"

namespace {

class RedEnvelopeTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        QVNotificationHelper::addObserver(token, [this](const base::Notification&) { ++replies; },
                                          QVNotificationName::my_redenvelope_list);
    }
    void open() {
        login();
        ASSERT_TRUE(tapTab(QVMainController::kAccountTab));
        auto account = std::dynamic_pointer_cast<QVAccountController>(mainController()->viewControllers()[2]);
        ASSERT_TRUE(tapRow(*account->tableView(), {1, 0}));
        screen = std::dynamic_pointer_cast<QVRedEnvelopeController>(topController());
        ASSERT_TRUE(screen);
        waitFor(1);
    }
    void waitFor(std::size_t count) {
        ASSERT_TRUE(awaitRequests("getRedMoneyList", count));
        ASSERT_TRUE(await([&] { return replies >= count; }));
        settle();
    }
    // Dereferenced without a check, so it is used only after open has sent a request.
    Json lastParams() { return sim->lastRequest("getRedMoneyList")->params; }
    ui::TableView& table() { return *screen->redEnvelopeTableView(); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& path : table().indexPathsForVisibleRows())
            if (auto cell = std::dynamic_pointer_cast<QVRedEnvelopeCell>(table().cellForRow(path)))
                out.push_back(cell->nameLabel()->text());
        return out;
    }

    std::shared_ptr<QVRedEnvelopeController> screen;
    std::size_t replies = 0;
    std::shared_ptr<int> token = std::make_shared<int>();
};

// The current tab first, with the rules; history hides them and asks its
// own status; a second tap on the same tab asks nothing.
TEST_F(RedEnvelopeTest, TabsAskTheirStatus) {
    open();
    EXPECT_EQ(lastParams().value("pageno", 0), 1);
    // redtype 20 is the current tab's status and 50 the history's; a default of 0 fails the check
    // if the field is missing.
    EXPECT_EQ(lastParams().value("redtype", 0), 20);
    EXPECT_FALSE(screen->useRules()->isHidden());
    EXPECT_EQ(names(), (std::vector<std::string>{"月度回馈红包(代金劵)", "双十一加息券", "体验金(体验金)"}));
    EXPECT_EQ(screen->navigationItem().title(), base::localized("str_account_envelope"));

    ASSERT_TRUE(ui::InputDriver::tap(*screen->historyButton()));
    waitFor(2);
    EXPECT_EQ(lastParams().value("redtype", 0), 50);
    EXPECT_TRUE(screen->useRules()->isHidden());
    EXPECT_TRUE(screen->historyButton()->isSelected());
    EXPECT_FALSE(screen->currentButton()->isSelected());
    // Selecting history moves the current view one width to the right; selecting current puts it
    // back at 0.
    EXPECT_EQ(screen->currentView()->frame().origin.x, screen->currentView()->frame().size.width);
    // A second tap on the already selected history tab must send nothing, so the third request
    // waited for next comes from the current tab.
    ASSERT_TRUE(ui::InputDriver::tap(*screen->historyButton()));
    ASSERT_TRUE(ui::InputDriver::tap(*screen->currentButton()));
    waitFor(3);
    EXPECT_EQ(sim->requests("getRedMoneyList").size(), 3u);
    EXPECT_EQ(lastParams().value("redtype", 0), 20);
    EXPECT_FALSE(screen->useRules()->isHidden());
    EXPECT_EQ(screen->currentView()->frame().origin.x, 0);
}

// The history's pending page stands as one more row, which asks the page
// when it is laid out; the history's rows are grey, and a row reused from
// the current tab shows nothing of its former record.
TEST_F(RedEnvelopeTest, HistoryPagesThroughItsExtraRow) {
    open();
    ASSERT_TRUE(ui::InputDriver::tap(*screen->historyButton()));
    waitFor(2);
    EXPECT_EQ(table().numberOfRows(0), 13u); // 12 and the row of the next page
    ui::ScrollDriver::scrollBy(table(), {0, 5000});
    waitFor(3);
    EXPECT_EQ(lastParams().value("pageno", 0), 2);
    EXPECT_EQ(lastParams().value("redtype", 0), 50);
    EXPECT_EQ(table().numberOfRows(0), 15u);
    // Every visible cell must hold a record and draw it with the used background and the grey name
    // text of the history tab.
    for (const auto& cell : table().visibleCells()) {
        auto row = std::dynamic_pointer_cast<QVRedEnvelopeCell>(cell);
        ASSERT_TRUE(row && row->redEnvelope());
        EXPECT_EQ(row->backGroundImageView()->image()->name(), "envelope_used");
        EXPECT_EQ(row->nameLabel()->textColor(), QVColorFromRGB(210, 210, 210));
    }
}

TEST_F(RedEnvelopeTest, RowsByKind) {
    struct Case {
        std::int64_t type;
        double amount;
        std::string name;
        std::string money;
        bool mark;
        double left;
    };
    // Types 1 and 4 add a bracketed kind to the name; type 2 shows the amount as a percent with
    // two decimals, hides the currency mark and sets the money offset to -4 instead of 21; type 0
    // keeps the plain name and amount.
    const Case cases[] = {
        {1, 100, "A(代金劵)", "100", true, 21}, {2, 1.5, "A", "1.50%", false, -4},
        {4, 8888, "A(体验金)", "8888", true, 21}, {0, 20, "A", "20", true, 21},
    };
    // One cell takes every case in turn, so each setRedEnvelope must overwrite all texts the case
    // before it set.
    QVRedEnvelopeCell cell;
    for (const Case& c : cases) {
        auto envelope = std::make_shared<RedEnvelope>();
        envelope->name = "A";
        envelope->type = c.type;
        envelope->amount = c.amount;
        envelope->beginDate = "2016-11-01";
        envelope->endDate = "2016-12-01";
        envelope->usageRange = "全部项目可用";
        cell.setRedEnvelope(envelope, QVRedEnvelopeCell::currentStatus);
        EXPECT_EQ(cell.nameLabel()->text(), c.name);
        EXPECT_EQ(cell.moneyLabel()->text(), c.money);
        EXPECT_EQ(!cell.moneyMarkLabel()->isHidden(), c.mark);
        EXPECT_EQ(cell.moneyLeftConstraint(), c.left);
        EXPECT_EQ(cell.timeLabel()->text(), "使用期限:2016-11-01-2016-12-01");
        EXPECT_EQ(cell.rulesLabel()->text(), "全部项目可用");
    }
    // A null envelope must clear the texts the last case left instead of keeping them.
    cell.setRedEnvelope(nullptr, QVRedEnvelopeCell::currentStatus);
    EXPECT_EQ(cell.nameLabel()->text(), "");
    EXPECT_EQ(cell.moneyLabel()->text(), "");
    EXPECT_TRUE(cell.moneyMarkLabel()->isHidden());
}

// An empty list shows the empty view 35 points below the table's top; a
// failed change of tab shows none of the other tab's rows; the rules open in
// a dialog.
TEST_F(RedEnvelopeTest, EmptyFailedAndRules) {
    open();
    // Makes the request sent by the tab change below fail.
    sim->setReply("getRedMoneyList", {{"statusCode", -99}, {"statusMessage", "系统繁忙"}});
    ui::InputDriver::tap(*screen->historyButton());
    waitFor(2);
    EXPECT_EQ(table().numberOfRows(0), 0u) << "no current envelopes under the history tab";
    EXPECT_FALSE(toastText());
    ui::ScrollDriver::scrollBy(table(), {0, 5000});
    settle();
    EXPECT_EQ(sim->requests("getRedMoneyList").size(), 2u) << "no next page onto nothing";

    sim->setReply("getRedMoneyList", {{"statusCode", 0}, {"totalrows", 0}, {"redMoneyList", Json::array()}});
    // Back on the current tab, this time with an empty list in reply.
    ui::InputDriver::tap(*screen->currentButton());
    waitFor(3);
    EXPECT_EQ(table().numberOfRows(0), 0u);
    auto empty = screen->emptyView();
    ASSERT_TRUE(empty && empty->superview() == &table());
    EXPECT_EQ(empty->frame().origin.y, table().frame().origin.y + 35);

    ASSERT_TRUE(ui::InputDriver::tap(*screen->useRules()));
    settle();
    // The rules dialog is found through its confirm text anywhere in the window.
    auto confirm = ui::ViewInspector::findText(*screen->view()->window(), base::localized("str_confirm"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(screen->contentView()->frame().size, (ui::Size{280, 240}));
    ASSERT_TRUE(ui::InputDriver::tap(*confirm));
    settle();
    // Confirming closes the dialog, so its text is gone from the window.
    EXPECT_FALSE(ui::ViewInspector::findText(*screen->view()->window(), base::localized("str_confirm")));
}

} // namespace
