#include "AccountTest.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewInspector.h"
#include "screens/account/QVAccountController.h"
#include "shell/QVStoryboardLoader.h"

namespace {

class AccountPageTest : public AccountTest {
protected:
    std::shared_ptr<QVAccountController> page() {
        return std::dynamic_pointer_cast<QVAccountController>(mainController()->viewControllers()[2]);
    }
    void openAccountTab() {
        ASSERT_TRUE(tapTab(QVMainController::kAccountTab));
        ASSERT_EQ(mainController()->selectedIndex(), QVMainController::kAccountTab);
    }
    // Total, balance, to be received, frozen.
    std::vector<std::string> figures() {
        auto p = page();
        return {p->totalAsset()->text(), p->balance()->text(), p->tobeReceived()->text(), p->froze()->text()};
    }
    bool tapRowIndex(std::int64_t index) {
        return tapRow(*page()->tableView(),
                      {static_cast<std::size_t>(index / 10), static_cast<std::size_t>(index % 10)});
    }
    // Pulls and waits for the account and, when it succeeds, the balance
    // that the model asks after it.
    void pullAndWait(bool balance = true) {
        int balances = 0;
        auto token = std::make_shared<int>();
        QVNotificationHelper::addObserver(token, [&](const base::Notification&) { ++balances; },
                                          QVNotificationName::account_balance_updated);
        const std::size_t accounts = sim->requests("getMyAccount").size();
        pull(*page()->tableView());
        ASSERT_TRUE(awaitRequests("getMyAccount", accounts + 1));
        ASSERT_TRUE(await([&] { return !page()->tableView()->refreshHeader()->isRefreshing(); }));
        if (balance) {
            ASSERT_TRUE(await([&] { return balances > 0; }));
        }
        settle();
    }
    void back() {
        rootNavigation()->popToRootViewController(false);
        settle();
    }
    static const std::vector<std::string> masked;
};

const std::vector<std::string> AccountPageTest::masked(4, QVAccountController::maskText);

// The figures are summed by the page from the cached account; a pull asks
// the account again, and appearing asks nothing.
TEST_F(AccountPageTest, FiguresFromTheCachedAccountAndAPullRefreshesThem) {
    sim->setReply("getMyAccount",
                  account({{"balamount", 100}, {"principal", 1000}, {"interest", 50.5}, {"frozenamount", 20}}));
    sim->setReply("start-queryMoney", {{"AcctBal", 120}, {"FrzBal", 20}, {"AvlBal", 100}});
    login();
    openAccountTab();
    EXPECT_EQ(figures(), (std::vector<std::string>{"1,170.50", "100.00", "1,050.50", "20.00"}));
    EXPECT_EQ(page()->rowTitle(QVAccountController::cashRow)->text(), base::localized("str_account_cash"));

    const std::size_t accounts = sim->requests("getMyAccount").size();
    ASSERT_TRUE(tapTab(QVMainController::kHomeTab));
    openAccountTab();
    EXPECT_EQ(sim->requests("getMyAccount").size(), accounts);

    sim->setReply("start-queryMoney", {{"AcctBal", 12345.67}, {"FrzBal", 0}, {"AvlBal", 12345.67}});
    pullAndWait();
    EXPECT_EQ(figures(), (std::vector<std::string>{"13,396.17", "12,345.67", "1,050.50", "0.00"}));
}

// A failed account query shows the server's message, or the page's own
// text when the server gave none, and keeps the figures.
TEST_F(AccountPageTest, AFailedRefreshShowsAToastAndKeepsTheFigures) {
    login();
    openAccountTab();
    const auto before = figures();
    struct Case {
        std::string message;
        std::string toast;
    };
    for (const Case& c : {Case{"系统繁忙", "系统繁忙"}, Case{"", base::localized("hint_alert_getaccount_error")}}) {
        SCOPED_TRACE(c.toast);
        sim->setReply("getMyAccount", {{"statusCode", -99}, {"statusMessage", c.message}});
        pullAndWait(false);
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(figures(), before);
        ui::Toast::hideCurrent();
    }
}

// The strip tells an unauthenticated user, or one under review, about the
// authentication; only the unauthenticated user's strip opens it.
TEST_F(AccountPageTest, AuthenticationStripByStatus) {
    login();
    openAccountTab();
    struct Case {
        int status;
        bool shown;
        const char* textKey;
        bool takesTouches;
    };
    const Case cases[] = {{2, true, "str_recognizing", false},
                          {1, false, nullptr, false},
                          {0, true, "str_recognize", true},
                          {2, true, "str_recognizing", false}}; // under review again: no longer opens it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        sim->setReply("getMyAccount", account({{"isrealname", c.status}}));
        pullAndWait();
        auto strip = page()->topHintView();
        EXPECT_EQ(!strip->isHidden(), c.shown);
        EXPECT_EQ(strip->isUserInteractionEnabled(), c.takesTouches);
        if (!c.textKey) continue;
        const std::string text = base::localized(c.textKey);
        const auto& styled = page()->topViewContentLabel()->attributedText();
        ASSERT_TRUE(styled);
        EXPECT_EQ(styled->string(), text);
        ASSERT_EQ(styled->runs().size(), 2u);
        EXPECT_EQ(styled->runs()[1].text, QVAccountController::attributedString(text, 5).runs()[1].text);
        EXPECT_EQ(styled->runs()[1].font, ui::Font::system(15));
    }
    sim->setReply("getMyAccount", account({{"isrealname", 0}}));
    pullAndWait();
    ASSERT_TRUE(ui::InputDriver::tap(*page()->topHintView()));
    settle();
    EXPECT_EQ(stack().back(), "authentication");
}

TEST_F(AccountPageTest, TheLastCharactersOfTheStripAreLarger) {
    struct Case {
        std::string text;
        std::size_t count;
        std::vector<std::string> runs;
    };
    for (const Case& c : {Case{"您尚未实名认证，点击去认证", 5, {"您尚未实名认证，", "点击去认证"}},
                          Case{"认证", 5, {"认证"}}, Case{"", 5, {}}}) {
        const auto styled = QVAccountController::attributedString(c.text, c.count);
        std::vector<std::string> runs;
        for (const auto& run : styled.runs()) runs.push_back(run.text);
        EXPECT_EQ(runs, c.runs) << c.text;
        if (!runs.empty()) {
            EXPECT_EQ(styled.runs().back().font, ui::Font::system(15));
        }
    }
}

// The eye masks the four figures; its state is stored under the user who
// turned it, at once, and read for the user who logs in, also by the page
// that outlived the one before him.
TEST_F(AccountPageTest, TheEyeMasksTheFiguresAndIsRememberedPerUser) {
    login();
    openAccountTab();
    const auto shown = figures();
    ASSERT_TRUE(ui::InputDriver::tap(*page()->accountEye()));
    settle();
    EXPECT_EQ(figures(), masked);
    EXPECT_TRUE(QVSettings::getAccountEyeStatus());

    auto next = std::dynamic_pointer_cast<QVAccountController>(
        QVStoryboardLoader::loadViewController(QVStoryboardLoader::account));
    ASSERT_TRUE(next);
    next->loadViewIfNeeded();
    EXPECT_TRUE(next->accountEye()->isSelected());
    EXPECT_EQ(next->totalAsset()->text(), QVAccountController::maskText);

    // Another user: his own eye (open), on the page the first one left.
    userModel->logout();
    settle();
    login("13900000000");
    openAccountTab();
    EXPECT_FALSE(page()->accountEye()->isSelected());
    EXPECT_EQ(figures(), shown);
    ASSERT_TRUE(tapTab(QVMainController::kHomeTab));
    EXPECT_FALSE(QVSettings::getAccountEyeStatus()) << "the first user's choice is not written into his";

    // The first user again: his eye as he left it.
    userModel->logout();
    settle();
    login();
    openAccountTab();
    EXPECT_TRUE(page()->accountEye()->isSelected());
    EXPECT_EQ(figures(), masked);
    ASSERT_TRUE(ui::InputDriver::tap(*page()->accountEye()));
    settle();
    EXPECT_EQ(figures(), shown);
    EXPECT_FALSE(QVSettings::getAccountEyeStatus());
}

// Without account information the eye turned off leaves the mask, and the
// recharge row leads to the authentication alert.
TEST_F(AccountPageTest, WithoutAccountInformation) {
    QVSettings::saveUserPhonenumber("13800000000");
    QVSettings::saveAccountEyeStatus(true);
    sim->setReply("getMyAccount", {{"statusCode", -99}, {"statusMessage", "系统繁忙"}});
    userModel->onUserLogin("13800000000", "c2VjcmV0");
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    ASSERT_TRUE(awaitRequests("getMyAccount", 1));
    ASSERT_TRUE(awaitAnswers());
    ASSERT_FALSE(userModel->userAccountInfo());
    openAccountTab();
    EXPECT_EQ(figures(), masked);
    ASSERT_TRUE(tap(*page()->accountEye()));
    EXPECT_EQ(figures(), masked);

    ASSERT_TRUE(tapRowIndex(QVAccountController::chargeRow));
    auto alert = ui::ViewInspector::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), base::localized("hint_alert_not_authenticate_charge"));
}

// A logout clears the figures, so that the next user never sees them while
// the page waits for the new account.
TEST_F(AccountPageTest, ALogoutClearsTheFigures) {
    login();
    openAccountTab();
    ASSERT_NE(figures(), (std::vector<std::string>(4, "0.00")));
    userModel->logout();
    settle();
    EXPECT_EQ(figures(), (std::vector<std::string>(4, "0.00")));
    EXPECT_TRUE(page()->topHintView()->isHidden());
}

// The strip of a user who was never authenticated opens nothing for the
// next one, whose check is under review.
TEST_F(AccountPageTest, TheStripOfOneUserOpensNothingForTheNext) {
    sim->setReply("getMyAccount", account({{"isrealname", 0}}));
    login();
    openAccountTab();
    ASSERT_TRUE(page()->topHintView()->isUserInteractionEnabled());
    userModel->logout();
    settle();
    EXPECT_FALSE(page()->topHintView()->isUserInteractionEnabled());

    sim->setReply("getMyAccount", account({{"isrealname", 2}}));
    login("13900000000");
    openAccountTab();
    EXPECT_FALSE(page()->topHintView()->isHidden());
    ui::InputDriver::tap(*page()->topHintView());
    settle();
    EXPECT_EQ(stack().size(), 1u) << "no authentication opened";
}

// Every row sends its statistics event and goes to its scene.
TEST_F(AccountPageTest, RowsLeadToTheirScenes) {
    login();
    openAccountTab();
    struct Case {
        std::int64_t index;
        const char* scene;
        int control;
    };
    const Case cases[] = {{0, "my_invest", 9},    {1, "my_attorn", 10}, {2, "fundsflow", 11},
                          {10, "redenvelope", 12}, {11, "point", 13},   {12, "invite", 14},
                          {20, "charge", 15},      {21, "cash", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::size_t sent = sim->requests("sendLoginDataLog").size();
        ASSERT_TRUE(tapRowIndex(c.index));
        EXPECT_EQ(stack().back(), c.scene);
        ASSERT_TRUE(awaitRequests("sendLoginDataLog", sent + 1));
        EXPECT_EQ(statsControls(110).back(), c.control);
        back();
        EXPECT_FALSE(page()->tableView()->indexPathForSelectedRow());
    }
}

// Recharge and withdrawal are open once the authentication is done or under
// review; otherwise an alert offers the authentication.
TEST_F(AccountPageTest, RechargeAndWithdrawalBehindTheAuthentication) {
    struct Case {
        int status;
        std::int64_t row;
        std::int64_t button; // pressed on the alert
        std::vector<std::string> top;
        const char* alertKey;
    };
    const Case cases[] = {
        {0, 20, 1, {"authentication"}, "hint_alert_not_authenticate_charge"},
        {0, 21, 0, {}, "hint_alert_not_authenticate_cash"},
        {0, 21, 1, {"authentication"}, "hint_alert_not_authenticate_cash"},
        {2, 20, -1, {"charge"}, nullptr},
        {2, 21, -1, {"cash"}, nullptr},
        {1, 20, -1, {"charge"}, nullptr},
        {1, 21, -1, {"cash"}, nullptr},
    };
    login();
    openAccountTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.row) + "/" + std::to_string(c.button));
        sim->setReply("getMyAccount", account({{"isrealname", c.status}}));
        pullAndWait();
        ASSERT_TRUE(tapRowIndex(c.row));
        auto alert = ui::ViewInspector::currentAlert();
        if (c.alertKey) {
            ASSERT_TRUE(alert);
            EXPECT_FALSE(alert->title());
            EXPECT_EQ(alert->message(), base::localized(c.alertKey));
            EXPECT_EQ(alert->buttonTitleAtIndex(0), base::localized("str_cancel"));
            EXPECT_EQ(alert->buttonTitleAtIndex(1), base::localized("str_confirm"));
            ASSERT_TRUE(ui::InputDriver::pressAlertButton(c.button));
            settle();
        } else {
            EXPECT_FALSE(alert);
        }
        auto expected = std::vector<std::string>{"QVMainController"};
        expected.insert(expected.end(), c.top.begin(), c.top.end());
        EXPECT_EQ(stack(), expected);
        back();
    }
}

} // namespace
