#include "tests/support/app/AppTest.h"

#include "app/AppScenes.h"
#include "core/foundation/QVNotificationName.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "screens/account/QVChargeController.h"
#include "screens/invest/QVInvestController.h"
#include "screens/trade/QVAttornConfirmController.h"
#include "screens/trade/QVAttornDetailController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVWebViewController.h"
#include "tests/support/models/ModelStack.h"
#include "tests/support/sim/ReplyGate.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::json;

constexpr std::int32_t kDebtId = 3101; // the first debt on offer, 13048.86 yuan

// The whole app over a simulator whose balance the recharge page changes: a
// person with 100 yuan buys a debt on offer, recharges on the way and buys.
class PurchaseAfterRechargeTest : public screens::AppTest {
protected:
    void registerScenes() override { registerAppScenes(); }

    void SetUp() override {
        AppTest::SetUp();
        ui::HttpsPreCheck::setShared(preCheck);
        const Json account = sim::SimHarness::demoFixture("getMyAccount");
        sim->setHandler("getMyAccount", [account, balance = balance](const sim::RecordedRequest&) {
            Json reply = account;
            reply["balamount"] = balance->load();
            return reply;
        });
        sim->setHandler("start-queryMoney",
                        [balance = balance](const sim::RecordedRequest&) { return balanceReply(balance->load()); });
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin() && userModel->getAccountInfo(); }));
        settle();
    }
    void TearDown() override {
        ui::HttpsPreCheck::setShared(nullptr);
        AppTest::TearDown();
    }

    static Json balanceReply(double balance) {
        return Json{{"AcctBal", balance}, {"FrzBal", 0}, {"AvlBal", balance}};
    }

    std::shared_ptr<ui::ViewController> topOfStack() const { return rootNavigation()->topViewController(); }

    // The debt tab of the product list, its first debt opened and
    // subscribed: the purchase confirmation in front.
    std::shared_ptr<QVAttornConfirmController> openConfirmation() {
        EXPECT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kInvestTab));
        settle();
        auto list = std::dynamic_pointer_cast<QVInvestController>(
            mainController()->viewControllers()[QVMainController::kInvestTab]);
        if (!list) return nullptr;
        tap(*list->btnAttorn());
        EXPECT_TRUE(await([&] { return !investModel->attornList().empty(); }));
        settle();
        EXPECT_TRUE(ui::ScrollDriver::tapRow(*list->tableView(), {0, 0}));
        settle();
        auto detail = std::dynamic_pointer_cast<QVAttornDetailController>(topOfStack());
        if (!detail || detail->debtId() != kDebtId) return nullptr;
        tap(*detail->btnSubscribe());
        EXPECT_TRUE(await([&] { return std::dynamic_pointer_cast<QVAttornConfirmController>(topOfStack()) != nullptr; }));
        settle();
        auto confirm = std::dynamic_pointer_cast<QVAttornConfirmController>(topOfStack());
        if (confirm) {
            EXPECT_TRUE(await([&] { return confirm->lbBalance()->text() == "100.00元"; }));
        }
        settle();
        return confirm;
    }

    // The confirmation's recharge button, and 20000 typed on the recharge
    // screen it opens.
    void openRechargeFor20000(QVAttornConfirmController& confirm) {
        tap(*confirm.btnRecharge());
        auto charge = inFront<QVChargeController>();
        ASSERT_TRUE(charge);
        ui::InputDriver::typeText(*charge->amountField(), "20000");
        settle();
    }

    // The recharge page of the recharge screen in front reports success
    // once the server holds the new balance.
    void rechargeSucceeds(double newBalance) {
        auto charge = inFront<QVChargeController>();
        ASSERT_TRUE(charge);
        tap(*charge->confirmButton());
        auto page = inFront<QVWebViewController>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(preCheck->complete(ui::HttpsPreCheck::Outcome::responded));
        settle();
        ASSERT_TRUE(ui::WebDriver::finishLoad(*page->webview()));
        balance->store(newBalance);
        const auto listPages = sim->requestCount("searchDebtList");
        EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*page->webview(), "p2p://result?status=1&message=ok"));
        settle();
        EXPECT_FALSE(rootNavigation()->presentedViewController());
        // The success asks the product lists again.
        ASSERT_TRUE(await([&] { return sim->requestCount("searchDebtList") > listPages; }));
        settle();
    }

    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();
    std::shared_ptr<std::atomic<double>> balance = std::make_shared<std::atomic<double>>(100.0);
};

// Both ways to the recharge screen: the short balance's own, with the amount
// still needed, and the confirmation's recharge button. Back on the
// confirmation with the new balance, confirming opens the purchase page.
TEST_F(PurchaseAfterRechargeTest, ThePurchaseGoesOnAfterTheRechargePagesSuccess) {
    const struct {
        const char* way;
        bool shortBalance;
    } cases[] = {{"the balance is short", true}, {"the recharge button", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        balance->store(100.0);
        auto confirm = openConfirmation();
        ASSERT_TRUE(confirm);
        if (c.shortBalance) {
            tap(*confirm->btnConfirm());
            EXPECT_EQ(toastText(), base::localized("hint_balance_not_enough"));
            auto charge = inFront<QVChargeController>();
            ASSERT_TRUE(charge);
            EXPECT_EQ(charge->amountField()->text(), "12948.86");
        } else {
            openRechargeFor20000(*confirm);
        }
        rechargeSucceeds(20100.0);
        ASSERT_EQ(topOfStack(), confirm);
        ASSERT_TRUE(await([&] { return confirm->lbBalance()->text() == "20100.00元"; }));
        EXPECT_EQ(confirm->lbAmount()->text(), "13048.86元");

        // The box off and on, then the purchase.
        tap(*confirm->btnCheck());
        tap(*confirm->btnCheck());
        ASSERT_TRUE(confirm->btnConfirm()->isEnabled());
        tap(*confirm->btnConfirm());
        auto page = std::dynamic_pointer_cast<QVWebViewController>(topOfStack());
        ASSERT_TRUE(page) << "the purchase page opens";
        EXPECT_NE(page->url().find("start-creditAssign"), std::string::npos) << page->url();
        EXPECT_NE(page->url().find("loanInvestorId=3101"), std::string::npos) << page->url();
        EXPECT_EQ(page->debtId(), kDebtId);
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

// The balance the confirmation asks on its way in is answered only after
// the recharge, and the balances asked after the recharge fail: the figure
// stays the one the recharge's account brought, and the purchase goes on.
TEST_F(PurchaseAfterRechargeTest, ABalanceAskedBeforeTheRechargeAndAnsweredLateChangesNothing) {
    // The login's balances are in; the next one asked is held with what the
    // server holds then, and every later one fails.
    ASSERT_TRUE(await([&] { return sim->requestCount("start-queryMoney") >= 2; }));
    auto gate = std::make_shared<sim::ReplyGate>();
    sim->setHandler("start-queryMoney", [balance = balance, gate, since = sim->nextSequence(),
                                         held = std::make_shared<std::atomic<bool>>(false)](
                                            const sim::RecordedRequest& request) {
        const Json reply = balanceReply(balance->load());
        if (request.sequence < since) return reply;
        if (held->exchange(true)) return Json{{"errorMsg", "系统繁忙"}};
        gate->wait();
        return reply;
    });
    const auto balancesBefore = sim->requestCount("start-queryMoney");
    auto confirm = openConfirmation();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(await([&] { return sim->requestCount("start-queryMoney") == balancesBefore + 1; }));

    openRechargeFor20000(*confirm);
    rechargeSucceeds(20100.0);
    ASSERT_EQ(topOfStack(), confirm);
    // The new balance shows, and every answer but the held one is in.
    ASSERT_TRUE(await([&] { return confirm->lbBalance()->text() == "20100.00元"; }));
    ASSERT_TRUE(awaitAnswers(1));
    ASSERT_EQ(confirm->lbBalance()->text(), "20100.00元");

    gate->open();
    ASSERT_TRUE(awaitAnswers());
    EXPECT_EQ(confirm->lbBalance()->text(), "20100.00元");
    ASSERT_TRUE(confirm->btnConfirm()->isEnabled());
    tap(*confirm->btnConfirm());
    EXPECT_NE(toastText(), base::localized("hint_balance_not_enough"));
    auto page = std::dynamic_pointer_cast<QVWebViewController>(topOfStack());
    ASSERT_TRUE(page) << "the purchase page opens";
    EXPECT_NE(page->url().find("start-creditAssign"), std::string::npos) << page->url();
}

} // namespace
