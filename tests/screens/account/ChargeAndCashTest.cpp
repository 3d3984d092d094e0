/*
 * Drives the recharge and withdrawal amount screens through the whole app on demo data, checking
 * which typed amounts open the payment page and which are refused with a toast. The fixture
 * installs a fake HTTPS pre-check as the shared one for each test and removes it afterwards; the
 * tests that reach a page's load resolve it by hand before finishing the web view's load.
 * openFromAccount reaches either screen through the account tab's table. confirm types an amount
 * and reports either the toast or the opened page's URL. relogin lets a test change the simulated
 * account replies between groups of cases. The bounds tests end by counting the statistics
 * requests their presses sent.
 */
#include "AccountTest.h"

#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "screens/account/QVAccountController.h"
#include "screens/account/QVCashController.h"
#include "screens/account/QVChargeController.h"
#include "shell/QVPresentations.h"
#include "shell/QVWebViewController.h"

namespace {

class ChargeAndCashTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Installed after the base SetUp has built the app, so the pages opened in this test go
        // through this fake.
        ui::HttpsPreCheck::setShared(preCheck);
    }
    void TearDown() override {
        // Cleared before the base tear-down, so this fake does not outlive the test.
        ui::HttpsPreCheck::setShared(nullptr);
        AccountTest::TearDown();
    }
    // Opens the account page's row (20 recharge, 21 withdrawal).
    template <class Screen>
    std::shared_ptr<Screen> openFromAccount(std::size_t row) {
        EXPECT_TRUE(tapTab(QVMainController::kAccountTab));
        // The account page is the main controller's tab at index 2.
        auto account = std::dynamic_pointer_cast<QVAccountController>(mainController()->viewControllers()[2]);
        EXPECT_TRUE(tapRow(*account->tableView(), {2, row}));
        // Null when the top controller is not of the requested Screen type; the tests assert on it
        // right away.
        return std::dynamic_pointer_cast<Screen>(topController());
    }
    // Types the text and confirms; answers the toast, or "page <url>" when
    // the platform's page opened (and goes back from it).
    std::string confirm(QVAmountEntryController& screen, const std::string& text) {
        // Hides any toast left by the previous case, so toastText reads only the answer to this
        // press.
        ui::Toast::hideCurrent();
        // Clearing first lets one screen serve every case in turn; an empty text then presses
        // confirm on an empty field.
        ui::InputDriver::clearText(*screen.amountField());
        if (!text.empty()) ui::InputDriver::typeText(*screen.amountField(), text);
        ui::InputDriver::tap(*screen.confirmButton());
        settle();
        // A web controller on top means the amount was accepted; popping it without animation puts
        // the amount screen back on top for the next case.
        if (auto web = std::dynamic_pointer_cast<QVWebViewController>(topController())) {
            const std::string url = web->url();
            web->navigationController()->popViewController(false);
            settle();
            return "page " + url;
        }
        return toastText().value_or("");
    }
    // Back to the account page, logged in again with the account replies
    // now set.
    void relogin() {
        // Starts again from the root, so openFromAccount can tap the tab afresh after the new
        // login.
        rootNavigation()->popToRootViewController(false);
        settle();
        // Logging out and in again makes the app fetch the account with the replies just set in
        // the simulator.
        userModel->logout();
        settle();
        login();
    }
    static bool opensPage(const std::string& outcome, const std::string& amount) {
        // rfind at position 0 is a prefix test; the amount must appear as the URL's transAmt value
        // with two decimals, e.g. input "500" must give "transAmt=500.00".
        return outcome.rfind("page ", 0) == 0 && outcome.find("transAmt=" + amount) != std::string::npos;
    }

    // Shared by SetUp and the tests, which resolve its pending check to let a page finish loading.
    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();
};

// The amount is checked in cents: at the bound, a cent either side, zero
// and texts that are no amount.
TEST_F(ChargeAndCashTest, RechargeBounds) {
    login();
    auto charge = openFromAccount<QVChargeController>(0);
    ASSERT_TRUE(charge);
    // Type 1 is the screen as pushed from the account page; the presented screen reports 2.
    EXPECT_EQ(charge->type(), 1);
    // The message for any text that is no well-formed amount: three decimals, a leading or
    // trailing point, a sign, two points or full-width digits.
    const std::string format = base::localized("hint_check_input_number");
    const struct {
        const char* text;
        std::string toast; // empty: the page opens with the amount
        const char* amount;
    } cases[] = {
        {"1000000", "", "1000000.00"},
        {"1000000.00", "", "1000000.00"},
        {"999999.99", "", "999999.99"},
        {"1000000.01", base::localized("hint_alert_charge_amount_beyond"), nullptr},
        {"0.01", "", "0.01"},
        {"0.00", base::localized("hint_check_charge_input_number"), nullptr},
        {"0", base::localized("hint_check_charge_input_number"), nullptr},
        {"12.345", format, nullptr},
        {"12.", format, nullptr},
        {".5", format, nullptr},
        {"-1", format, nullptr},
        {"1.2.3", format, nullptr},
        {"１００", format, nullptr},
        // Well-formed but beyond any bound: the bound's message, nothing wraps.
        {"99999999999999", base::localized("hint_alert_charge_amount_beyond"), nullptr},
        {"9223372036854775808", base::localized("hint_alert_charge_amount_beyond"), nullptr},
        {"00000000000001", "", "1.00"}, // zero-padded
    };
    // One screen takes every case in order; a refused case must leave the typed text in the field.
    for (const auto& c : cases) {
        const std::string outcome = confirm(*charge, c.text);
        if (c.amount) {
            EXPECT_TRUE(opensPage(outcome, c.amount)) << c.text << ": " << outcome;
        } else {
            EXPECT_EQ(outcome, c.toast) << c.text;
            EXPECT_EQ(charge->amountField()->text(), c.text) << "the text stays";
        }
    }
    // Every press of the confirm button is counted, whatever its outcome.
    EXPECT_TRUE(await([&] { return statsControls(119).size() == std::size(cases); }));
    EXPECT_EQ(statsControls(119), std::vector<int>(std::size(cases), 22));
}

// The upper bound is the smaller of the balance and the platform's most for
// one withdrawal; each bound is tried at its value and a cent either side.
TEST_F(ChargeAndCashTest, WithdrawalBounds) {
    struct Case {
        const char* text;
        std::string toast; // empty: the page opens with the amount
        const char* amount;
    };
    // The minimum message is written out for minCash 100 as set below; junk is the same format
    // message as for recharge.
    const std::string min = "单笔提现金额不能低于100.00元", junk = base::localized("hint_check_input_number");
    // In the first account the balance 500 is below maxCash 1000, so 500 bounds the amount; in the
    // second maxCash 1000 is below the balance 5000 and bounds it instead.
    const struct {
        double balance;
        int maxCash;
        std::vector<Case> cases;
    } accounts[] = {
        {500, 1000, {{"600", "单笔最多可提现500.00元", nullptr}, {"500.01", "单笔最多可提现500.00元", nullptr},
                     {"500", "", "500.00"}, {"499.99", "", "499.99"}, {"100.01", "", "100.01"},
                     {"100", "", "100.00"}, {"99.99", min, nullptr}, {"50", min, nullptr},
                     {"abc", junk, nullptr}, {"100.001", junk, nullptr}, {"-100", junk, nullptr},
                     {"99999999999999", "单笔最多可提现500.00元", nullptr},
                     {"99999999999999999999999.99", "单笔最多可提现500.00元", nullptr},
                     {"00000000000100", "", "100.00"}}},
        {5000, 1000, {{"1000.01", "单笔最多可提现1000.00元", nullptr}, {"1000", "", "1000.00"},
                      {"999.99", "", "999.99"}}},
    };
    std::size_t tried = 0;
    for (const auto& a : accounts) {
        SCOPED_TRACE(a.balance);
        // Both the account reply and the balance query reply carry the same figure, so the two
        // balances that login waits for agree.
        sim->setReply("getMyAccount", account({{"balamount", a.balance}, {"maxCash", a.maxCash}, {"minCash", 100}}));
        sim->setReply("start-queryMoney", {{"AcctBal", a.balance}, {"FrzBal", 0}, {"AvlBal", a.balance}});
        // The first account logs in fresh; the second must log out and in again for the new
        // replies to take effect.
        if (userModel->isLogin()) {
            relogin();
        } else {
            login();
        }
        auto cash = openFromAccount<QVCashController>(1);
        ASSERT_TRUE(cash);
        // The remaining count comes from the demo account reply, which these changes leave as it
        // is.
        EXPECT_EQ(cash->cashTime()->text(), "今日剩余免费提现次数：3次");
        for (const auto& c : a.cases) {
            const std::string outcome = confirm(*cash, c.text);
            if (c.amount) {
                EXPECT_TRUE(opensPage(outcome, c.amount)) << c.text << ": " << outcome;
            } else {
                EXPECT_EQ(outcome, c.toast) << c.text;
            }
        }
        // Sums the cases of both accounts, 14 and 3, so 17 statistics entries are expected.
        tried += a.cases.size();
    }
    // Each confirm on the withdrawal screen must record control 23 on page 120, across the relogin
    // as well.
    EXPECT_TRUE(await([&] { return statsControls(120).size() == tried; }));
    EXPECT_EQ(statsControls(120), std::vector<int>(tried, 23));
}

// With no withdrawals left every amount is refused, before its format.
TEST_F(ChargeAndCashTest, NoWithdrawalsLeft) {
    // Set before login, because login fetches the account reply the screen reads.
    sim->setReply("getMyAccount", account({{"usableCashCount", 0}}));
    login();
    auto cash = openFromAccount<QVCashController>(1);
    ASSERT_TRUE(cash);
    // abc alone would otherwise draw the format message.
    for (const char* text : {"abc", "200"})
        EXPECT_EQ(confirm(*cash, text), base::localized("str_account_cash_time")) << text;
}

// The confirm button follows the field; the clear button empties it.
TEST_F(ChargeAndCashTest, TheFieldDrivesTheButtons) {
    login();
    auto charge = openFromAccount<QVChargeController>(0);
    ASSERT_TRUE(charge);
    // The field takes focus when the screen appears, and with no text confirm starts disabled and
    // the clear button hidden.
    EXPECT_TRUE(charge->amountField()->isFirstResponder());
    EXPECT_FALSE(charge->confirmButton()->isEnabled());
    EXPECT_TRUE(charge->clearAmount()->isHidden());
    ui::InputDriver::typeText(*charge->amountField(), "5");
    EXPECT_TRUE(charge->confirmButton()->isEnabled());
    EXPECT_FALSE(charge->clearAmount()->isHidden());
    // Clearing through the driver, not the clear button, must also disable confirm.
    ui::InputDriver::clearText(*charge->amountField());
    EXPECT_FALSE(charge->confirmButton()->isEnabled());
    ui::InputDriver::typeText(*charge->amountField(), "5");
    // The clear button must empty the field and put both buttons back in their empty-field state.
    ASSERT_TRUE(ui::InputDriver::tap(*charge->clearAmount()));
    EXPECT_EQ(charge->amountField()->text(), "");
    EXPECT_TRUE(charge->clearAmount()->isHidden());
    EXPECT_FALSE(charge->confirmButton()->isEnabled());
    // The local page got its script before it loaded.
    EXPECT_EQ(charge->webView()->evaluatedScripts(), std::vector<std::string>{QVAmountEntryController::pageScript});
    const ui::Rect page = charge->webView()->frame();
    EXPECT_EQ(page.origin.y + page.size.height, charge->view()->bounds().size.height) << "the page ends on screen";
    // The loaded request must point at the bundled recharge web archive.
    ASSERT_TRUE(charge->webView()->request());
    EXPECT_NE(charge->webView()->request()->url.find("pay_recharge.webarchive"), std::string::npos);
}

// Presented by a confirmation screen, the recharge screen shows the amount
// still needed, has its own back button and closes after a successful page.
TEST_F(ChargeAndCashTest, PresentedWithTheAmountNeeded) {
    login();
    const struct {
        std::int64_t cents;
        const char* text;
    } cases[] = {{1, "0.01"}, {10001, "100.01"}, {10000, "100.00"}, {0, ""}, {-5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        // The back button tapped below must dismiss this presentation, so rootNavigation presents
        // nothing before the next case.
        auto nav = QVPresentations::presentCharge(*mainController(), c.cents);
        settle();
        auto charge = std::dynamic_pointer_cast<QVChargeController>(topController());
        ASSERT_TRUE(charge);
        // Type 2 marks the presented recharge screen.
        EXPECT_EQ(charge->type(), 2);
        EXPECT_EQ(charge->amountField()->text(), c.text);
        EXPECT_EQ(charge->confirmButton()->isEnabled(), c.cents > 0);
        // The presented screen carries its own left bar button, which must close the whole
        // presentation.
        auto back = charge->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(back);
        ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*back));
        settle();
        EXPECT_FALSE(rootNavigation()->presentedViewController());
    }

    // Confirm is pressed without typing, so the prefilled 25.50 is what reaches the page.
    QVPresentations::presentCharge(*mainController(), 2550);
    settle();
    auto charge = std::dynamic_pointer_cast<QVChargeController>(topController());
    ASSERT_TRUE(charge);
    ui::InputDriver::tap(*charge->confirmButton());
    settle();
    auto web = std::dynamic_pointer_cast<QVWebViewController>(topController());
    ASSERT_TRUE(web);
    EXPECT_NE(web->url().find("transAmt=25.50"), std::string::npos) << web->url();
    // When presented, the recharge screen is the web page's delegate; when pushed, the web
    // controller has none.
    EXPECT_EQ(web->delegate(), std::dynamic_pointer_cast<QVWebViewControllerDelegate>(charge));
    // Resolves the fake pre-check so the page's load can be finished next.
    ASSERT_TRUE(preCheck->complete(ui::HttpsPreCheck::Outcome::responded));
    settle();
    ASSERT_TRUE(ui::WebDriver::finishLoad(*web->webview()));
    // Besides the expected false return, the status=1 result must close the whole presentation.
    EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*web->webview(), "p2p://result?status=1&message=ok"));
    settle();
    EXPECT_FALSE(rootNavigation()->presentedViewController());
}

// Pushed from the account page, the page's success goes back to it.
TEST_F(ChargeAndCashTest, FromTheAccountPageASuccessReturnsToIt) {
    login();
    auto charge = openFromAccount<QVChargeController>(0);
    ASSERT_TRUE(charge);
    ui::InputDriver::typeText(*charge->amountField(), "10");
    ui::InputDriver::tap(*charge->confirmButton());
    settle();
    auto web = std::dynamic_pointer_cast<QVWebViewController>(topController());
    ASSERT_TRUE(web);
    // Pushed from the account page, the web controller gets no delegate.
    EXPECT_FALSE(web->delegate());
    ASSERT_TRUE(preCheck->complete(ui::HttpsPreCheck::Outcome::responded));
    settle();
    ASSERT_TRUE(ui::WebDriver::finishLoad(*web->webview()));
    EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*web->webview(), "p2p://result?status=1&message=ok"));
    settle();
    // Success pops past both the web page and the recharge screen, leaving only the main
    // controller that holds the account tab.
    EXPECT_EQ(stack(), std::vector<std::string>{"QVMainController"});
}

} // namespace
