/*
 * For each button that sends money or a credential, drives the app to that button, taps it, and
 * taps it again 0.1 s later while the server still holds the first reply, then checks that only
 * one request left. For cases with no command, it checks that only one platform page opened. Each
 * Case's reach lambda uses the fixture's public helpers (login, setBalance, push, type) to build
 * the screen and returns the button. When a command is named, the test installs a handler that
 * blocks on the gate and then answers with a refusal. TearDown opens the gate first, so a handler
 * still blocked can return before the base fixture is torn down.
 */
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "screens/account/QVAccountScenes.h"
#include "screens/account/QVCashController.h"
#include "screens/account/QVChargeController.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/more/QVMessageController.h"
#include "screens/more/QVMoreScenes.h"
#include "screens/trade/QVAttornConfirmController.h"
#include "screens/trade/QVInvestConfirmController.h"
#include "screens/trade/QVMyAttornCanTransferCell.h"
#include "screens/trade/QVMyAttornController.h"
#include "screens/trade/QVTradeScenes.h"
#include "screens/trade/QVTransferApplyController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVWebViewController.h"
#include "shell/access/QVAccessScenes.h"
#include "shell/access/QVAuthentication.h"
#include "shell/access/QVPasswordModifyController.h"
#include "shell/access/QVTextField.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::json;

class OneRequestPerActionTest;

// One row of the parameter table. The action text also becomes the test's name. A null command
// makes the test count web pages on the stack instead of recorded requests.
struct Case {
    const char* action;
    // Brings the screen to the point where its button sends; answers the
    // button.
    std::function<std::shared_ptr<ui::View>(OneRequestPerActionTest&)> reach;
    // The command sent, or none for a platform page the app opens.
    const char* command;
};

// Every button that sends money or a credential, tapped twice as an
// impatient person does: once, and again while the first request is still
// on its way (its reply held by the server). Exactly one request leaves.
class OneRequestPerActionTest : public screens::AppTest, public ::testing::WithParamInterface<Case> {
public:
    // For the cases' set-up.
    using screens::AppTest::rootNavigation;
    using screens::ScreenTest::await;
    using screens::ScreenTest::awaitAnswers;
    using screens::ScreenTest::awaitRequests;
    using screens::ScreenTest::investModel;
    using screens::ScreenTest::sim;
    using screens::ScreenTest::userModel;

protected:
    // The fake pre-check is installed as the shared one only after the base set-up, and it is
    // cleared again in TearDown.
    void SetUp() override {
        AppTest::SetUp();
        ui::HttpsPreCheck::setShared(preCheck);
    }
    void TearDown() override {
        // Opening the gate first lets a handler still blocked in gate.wait() return before the
        // shared pre-check is cleared and the base class tears down.
        gate.open();
        ui::HttpsPreCheck::setShared(nullptr);
        AppTest::TearDown();
    }
    // Registers the scenes of every area the cases open or pass through: access, invest, trade,
    // account and more.
    void registerScenes() override {
        AppTest::registerScenes();
        registerAccessScenes();
        registerInvestScenes();
        registerTradeScenes();
        registerAccountScenes();
        registerMoreScenes();
    }

public:
    // Waits for both the logged-in flag and the account record, then for the first balance query,
    // so each case starts from a settled logged-in state. An ASSERT failing here returns only from
    // login, not from the calling lambda.
    void login() {
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin() && userModel->getAccountInfo(); }));
        ASSERT_TRUE(awaitRequests("start-queryMoney", 1));
        settle();
    }
    // The simulator's demo reply stored under the given name, such as a command name with its
    // parameters.
    static Json fixture(const std::string& name) { return sim::SimHarness::demoFixture(name); }
    // What the server says the available balance is from now on: in the
    // account record and in the balance reply that follows each account.
    void setBalance(double yuan) {
        // For example, setBalance(20000) makes the account record's balamount 20000 and the
        // balance reply AcctBal = AvlBal = 20000 with FrzBal 0. Both replies are set so the two
        // sources agree.
        Json account = fixture("getMyAccount");
        account["balamount"] = yuan;
        sim->setReply("getMyAccount", account);
        sim->setReply("start-queryMoney", Json{{"AcctBal", yuan}, {"FrzBal", 0.0}, {"AvlBal", yuan}});
    }

    // Pushes the scene, its inputs set by `prepare`.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<ui::ViewController> made,
                                 const std::function<void(Screen&)>& prepare = {}) {
        // A controller of the wrong type records a failure and yields nullptr, which callers must
        // check. The prepare step runs before the push, so the screen's inputs are set before it
        // appears.
        auto screen = std::dynamic_pointer_cast<Screen>(made);
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        if (prepare) prepare(*screen);
        rootNavigation()->pushViewController(screen, false);
        settle();
        return screen;
    }
    static void type(ui::TextField& field, const std::string& text) {
        // The field is cleared first so the typed text replaces what was there, and the settle
        // lets the screen react to the edit.
        ui::InputDriver::clearText(field);
        ui::InputDriver::typeText(field, text);
        settle();
    }

    // The platform pages on the app's stack.
    std::size_t pages() const {
        // Counts the web view controllers anywhere on the root stack. A null-command case expects
        // exactly 1 after both taps.
        std::size_t count = 0;
        for (const auto& c : rootNavigation()->viewControllers())
            if (std::dynamic_pointer_cast<QVWebViewController>(c)) ++count;
        return count;
    }

    // Shared fake installed in SetUp as the app-wide HTTPS pre-check.
    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();
    sim::ReplyGate gate; // holds the reply of the command
};

// A reach lambda returns nullptr when a cell or screen it needs was not reached, which fails
// ASSERT_TRUE(button) in the test.
const Case kCases[] = {
    {"debt sale",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         // System settings with fee and discount-rate bounds. The sale screen's wait for
         // sysConfigs below depends on this reply.
         t.sim->setReply("searchSys", Json{{"statusCode", 0}, {"statusMessage", ""}, {"fee", 0.5},
                                           {"feemax", 100}, {"feemin", 5}, {"diccountratemax", 99.5},
                                           {"diccountratemin", 80}});
         Json debts = OneRequestPerActionTest::fixture("searchMyDebtList@searchtype=0");
         // The first listed debt gets a value of 1000.00元, above the price of 900 typed later.
         debts["debtList"][0]["value"] = "1000.00元";
         t.sim->setReply("searchMyDebtList", debts);
         auto list = t.push<QVMyAttornController>(QVStoryboardLoader::loadViewController("account", "my_attorn"));
         EXPECT_TRUE(t.await([&] { return list->tableView()->numberOfRows(0) > 0; }));
         screens::settle();
         list->tableView()->layoutIfNeeded();
         // Row 0's cell is null unless it is the can-transfer cell type, which ends the case with
         // nullptr.
         auto row = std::dynamic_pointer_cast<QVMyAttornCanTransferCell>(list->tableView()->cellForRow({0, 0}));
         if (!row) return nullptr;
         ui::InputDriver::tap(*row->btnTransfer());
         screens::settle();
         auto apply = std::dynamic_pointer_cast<QVTransferApplyController>(t.rootNavigation()->topViewController());
         if (!apply) return nullptr;
         EXPECT_TRUE(t.await([&] { return t.userModel->sysConfigs() != nullptr; }));
         screens::settle();
         OneRequestPerActionTest::type(*apply->tfTransferPrice(), "900");
         // The keyboard lies over the button: a tap beside the field puts it away.
         ui::InputDriver::tap(*apply->lbTitle());
         screens::settle();
         return apply->btnConfirm();
     },
     "sellDebt"},
    {"investment confirmation",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         // Loan 1001's detail is fetched and awaited before the confirmation opens, so the screen
         // finds it cached.
         t.investModel->queryInvestDetail(1001);
         EXPECT_TRUE(t.await([&] {
             auto loan = t.investModel->getLoanInfo(1001);
             return loan && loan->hasDetail();
         }));
         auto confirm = t.push<QVInvestConfirmController>(
             QVStoryboardLoader::loadViewController("invest", "invest_confirm"), [](QVInvestConfirmController& s) {
                 s.setLoanId(1001);
                 s.setInvestAmount(100000);
             });
         // Login already counted one balance query, so the second is the one the confirmation
         // sends as it appears.
         EXPECT_TRUE(t.awaitRequests("start-queryMoney", 2));
         EXPECT_TRUE(t.awaitAnswers()) << "what the screen asked on its way in is answered";
         return confirm->btnConfirm();
     },
     nullptr},
    {"purchase confirmation",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         // The balance is set before logging in, so the login's own account and balance replies
         // already carry 20000.
         t.setBalance(20000);
         t.login();
         t.investModel->queryAttornDetail(3101);
         EXPECT_TRUE(t.await([&] {
             auto debt = t.investModel->getDebtInfo(3101);
             return debt && debt->payAmount > 0;
         }));
         auto confirm = t.push<QVAttornConfirmController>(
             QVStoryboardLoader::loadViewController("invest", "attorn_confirm"),
             [](QVAttornConfirmController& s) { s.setDebtId(3101); });
         // The screen asks the account again as it appears; the price is
         // below the balance in its reply as in the one before.
         EXPECT_TRUE(t.awaitAnswers());
         // The shown balance is the 20000 set above. With no command named, the tap is then
         // expected to open one platform page.
         EXPECT_EQ(confirm->lbBalance()->text(), "20000.00元");
         return confirm->btnConfirm();
     },
     nullptr},
    {"recharge",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         auto charge = t.push<QVChargeController>(QVStoryboardLoader::loadViewController("account", "charge"),
                                                  [](QVChargeController& s) { s.setType(1); });
         OneRequestPerActionTest::type(*charge->amountField(), "100");
         return charge->confirmButton();
     },
     nullptr},
    {"withdrawal",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         auto cash = t.push<QVCashController>(QVStoryboardLoader::loadViewController("account", "cash"));
         OneRequestPerActionTest::type(*cash->amountField(), "100");
         return cash->confirmButton();
     },
     nullptr},
    {"authentication",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         auto screen = t.push<QVAuthentication>(
             QVStoryboardLoader::loadViewController(QVStoryboardLoader::authentication));
         OneRequestPerActionTest::type(*screen->realName(), "张三");
         OneRequestPerActionTest::type(*screen->cardNumber(), "11010119900307123X");
         return screen->authentication();
     },
     nullptr},
    {"password change",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         // This screen is built directly rather than loaded from a storyboard.
         auto modify = t.push<QVPasswordModifyController>(std::make_shared<QVPasswordModifyController>());
         OneRequestPerActionTest::type(*modify->oldPasswordTextField(), "abc12345");
         OneRequestPerActionTest::type(*modify->freshPasswordTextField(), "abc123456");
         OneRequestPerActionTest::type(*modify->freshDupPasswordTextField(), "abc123456");
         return modify->commitButton();
     },
     "changePassword"},
    {"message delete",
     [](OneRequestPerActionTest& t) -> std::shared_ptr<ui::View> {
         t.login();
         t.userModel->queryMessageList(false);
         auto messages = t.push<QVMessageController>(QVStoryboardLoader::loadViewController("more", "message"));
         EXPECT_TRUE(t.await([&] { return messages->tableView()->numberOfRows(0) > 1; }));
         screens::settle();
         // Waits for more than one message row. The swipe on row 0 yields the view that the test
         // then taps.
         return ui::ScrollDriver::swipeToDelete(*messages->tableView(), {0, 0});
     },
     "deletMessage"},
};


TEST_P(OneRequestPerActionTest, TwoTapsSendOneRequest) {
    const Case& c = GetParam();
    if (c.command) {
        // The handler is installed before reach runs. It blocks on the gate, so the first request
        // stays in flight during the second tap, and then answers with a refusal.
        sim->setHandler(c.command, [this](const sim::RecordedRequest&) {
            gate.wait();
            return Json{{"statusCode", -1}, {"statusMessage", "refused"}};
        });
    }
    auto button = c.reach(*this);
    ASSERT_TRUE(button);
    // The first tap must land. Only the second may be swallowed by what the first tap brought.
    ASSERT_TRUE(ui::InputDriver::tap(*button));
    // Advances 0.1 s, so the second tap lands while the first request or page is still on its way.
    advance(0.1); // the second tap, while the first one's request or page is on its way
    {
        // What the first tap brought (a wait notice, the next screen sliding
        // in) may take it, or the button may have gone.
        MissExpected secondTap;
        ui::InputDriver::tap(*button);
    }
    settle();
    if (c.command) {
        // At least one request must have been sent.
        ASSERT_TRUE(awaitRequests(c.command, 1));
        // A second request would have left with the first.
        EXPECT_FALSE(await([&] { return sim->requests(c.command).size() > 1; }, std::chrono::milliseconds(300)));
    } else {
        // Null-command cases: both taps together leave exactly one platform page on the stack.
        EXPECT_EQ(pages(), 1u);
    }
}

// Each test's name is its action with everything but letters and digits dropped, for example "debt
// sale" becomes "debtsale".
INSTANTIATE_TEST_SUITE_P(MoneyAndCredentials, OneRequestPerActionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.action; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

} // namespace
