/*
 * Tests the invest confirmation screen against the simulated server. Each test logs in and loads
 * the detail of one loan, then opens the confirmation for an amount in cents and waits for the
 * balance and red-envelope requests that the opening sends. The tests check the labels and the
 * agreement layout, the red-envelope action sheet, and whether confirming opens the recharge
 * screen or the payment web page. They also check where a finished payment returns. The simulator,
 * the models and the root navigation are shared across a test, so looping tests call back() to
 * unwind the stack before the next case.
 */
#include "TradeScreenTest.h"

#include "screens/trade/QVInvestConfirmController.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/models/records/LoanDetail.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using trade_test::Json;

// The one loan every test confirms; the payment URL tail and the contract page are checked against
// this same id, 1001.
constexpr std::int32_t kLoanId = 1001;

class InvestConfirmScreenTest : public trade_test::TradeScreenTest {
protected:
    // Order matters: login comes before the detail query, and the await polls until the model
    // holds the loan with its detail, because the confirmation reads its title and contract name
    // from there.
    void SetUp() override {
        TradeScreenTest::SetUp();
        login();
        investModel->queryInvestDetail(kLoanId);
        ASSERT_TRUE(await([&] {
            auto loan = investModel->getLoanInfo(kLoanId);
            return loan && loan->hasDetail();
        }));
        settle();
    }

    // The confirmation for `cents`, after its balance and red envelopes came.
    std::shared_ptr<QVInvestConfirmController> openConfirm(std::int64_t cents, std::int64_t pushFrom = 0) {
        // Counts are taken before opening so the waits below need one new request each, not one
        // left over from an earlier case in the same test.
        const auto balances = sim->requests("start-queryMoney").size();
        const auto envelopes = sim->requests("searchInvestRedMoneyList").size();
        auto screen = open<QVInvestConfirmController>("invest", "invest_confirm", [&](QVInvestConfirmController& s) {
            s.setLoanId(kLoanId);
            s.setInvestAmount(cents);
            // A pushFrom of 0 leaves the controller's own default untouched; the tests pass 1 for
            // a confirmation opened from the own investments.
            if (pushFrom) s.setPushFrom(pushFrom);
        });
        EXPECT_TRUE(awaitRequests("start-queryMoney", balances + 1));
        EXPECT_TRUE(awaitRequests("searchInvestRedMoneyList", envelopes + 1));
        EXPECT_TRUE(awaitAnswers());
        // The default matches the fixture balance; the shortfall test sets expectedBalanceText per
        // case, after setBalance, before each open.
        EXPECT_EQ(screen->lbBalance()->text(), expectedBalanceText);
        return screen;
    }

    // The presented controller, such as the recharge screen, is dismissed before the navigation
    // stack is popped to its root, so the next case opens on an empty stack.
    void back() {
        if (rootNavigation()->presentedViewController()) rootNavigation()->dismissViewController(false);
        rootNavigation()->popToRootViewController(false);
        settle();
    }

    std::string expectedBalanceText = "12345.67元";
};

TEST_F(InvestConfirmScreenTest, ShowsTheLoanAndAmountsAndPreselectsTheFirstRedEnvelopeOfItsOwnReply) {
    investModel->getLoanInfo(kLoanId)->contractName = "稳健宝借款合同";
    auto screen = openConfirm(100000);
    EXPECT_EQ(screen->title(), "确认投资");
    EXPECT_EQ(screen->lbTitle()->text(), "稳健宝 B017");
    EXPECT_EQ(screen->lbInvestAmount()->text(), "1000.00元");
    EXPECT_EQ(screen->lbPayment()->text(), "1000.00元");
    EXPECT_EQ(screen->lbBalance()->text(), "12345.67元");
    EXPECT_EQ(screen->btnProtocol()->currentTitle(), "《稳健宝借款合同》");
    // The agreement reads as one line: the link right after the caption.
    const auto& caption = *screen->lbAgreeProtocol();
    // The link starts where the caption's natural width ends: with the caption at x and width w,
    // the link's minX must be exactly x + w.
    EXPECT_EQ(screen->btnProtocol()->frame().minX(), caption.frame().minX() + caption.sizeThatFits({}).width);
    EXPECT_EQ(screen->btnProtocol()->frame().size.width, screen->btnProtocol()->titleLabel()->sizeThatFits({}).width);
    const auto asked = sim->lastRequest("searchInvestRedMoneyList")->params;
    EXPECT_EQ(asked.value("loanid", Json()), Json(kLoanId));
    // The request carries whole yuan, so the 100000 cents opened above are sent as 1000.
    EXPECT_EQ(asked.value("amount", Json()), Json(1000));

    ASSERT_TRUE(await([&] { return screen->availableRedEnvelope().size() == 2; }));
    settle();
    EXPECT_TRUE(screen->btnRedEnvelope()->isEnabled());
    EXPECT_EQ(screen->selectedRedEnvelopeIndex(), 0);
    EXPECT_EQ(screen->btnRedEnvelope()->currentTitle(), "投资期限3个月及以上项目可用");

    // A reply for another amount of the same loan is not this screen's.
    int replies = 0;
    // Only owns the observer registration; its value is never read.
    auto counter = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(counter, std::string(QVNotificationName::available_red_envelope),
                                                          [&](const base::Notification&) { ++replies; });
    Json one = fixture("searchInvestRedMoneyList");
    // With the first entry removed, a reply that the screen wrongly applied would leave one
    // envelope, so still seeing two proves it was ignored.
    one["investRedMoneyList"].erase(0);
    sim->queueReply("searchInvestRedMoneyList", one);
    // 500 yuan differs from the screen's 1000, so the notification arrives but its reply must not
    // change the screen.
    investModel->queryAvailableRedEnvelopeList(kLoanId, 500.0);
    ASSERT_TRUE(await([&] { return replies == 1; }));
    settle();
    EXPECT_EQ(screen->availableRedEnvelope().size(), 2u);
    EXPECT_EQ(screen->btnRedEnvelope()->currentTitle(), "投资期限3个月及以上项目可用");
}

TEST_F(InvestConfirmScreenTest, TheChosenRedEnvelopeOrNoneGoesToThePaymentPageWithTheAmountInWholeYuan) {
    struct Case {
        std::int64_t pressed;
        std::string title;
        std::string coupon;
    };
    // pressed is the sheet's button index. Button 0 is "no envelope", so the selected index is
    // pressed - 1, and -1 means none. Pressing 2 before 1 shows that the buttons follow the list
    // order.
    const Case cases[] = {
        {0, "不使用红包", ""},
        {2, "全部项目可用", "R20161111007"},
        {1, "投资期限3个月及以上项目可用", "R20161101001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto screen = openConfirm(100000);
        ASSERT_TRUE(await([&] { return screen->availableRedEnvelope().size() == 2; }));
        settle();
        tap(*screen->btnRedEnvelope());
        auto sheets = ui::AlertView::visibleAlerts();
        ASSERT_EQ(sheets.size(), 1u);
        auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(sheets.front());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), "不使用红包");
        EXPECT_EQ(sheet->numberOfButtons(), 3);
        pressAlertButton(c.pressed);
        EXPECT_EQ(screen->btnRedEnvelope()->currentTitle(), c.title);
        EXPECT_EQ(screen->selectedRedEnvelopeIndex(), c.pressed - 1);
        EXPECT_EQ(screen->lbPayment()->text(), "1000.00元");

        tap(*screen->btnConfirm());
        auto page = webPage();
        ASSERT_TRUE(page);
        // The amount goes as whole yuan, and couponsId stays empty when no envelope is chosen.
        const std::string tail = "&transAmt=1000&loanId=1001&couponsId=" + c.coupon;
        EXPECT_TRUE(page->url().ends_with(tail)) << page->url();
        // No pushFrom was set here, so the payment page is not told to return to the own
        // investments.
        EXPECT_EQ(page->popToMyInvest(), 0);
        back();
    }
}

TEST_F(InvestConfirmScreenTest, TooLittleBalanceOpensTheRechargeScreenWithTheShortfallInCents) {
    struct Case {
        std::int64_t amount; // cents
        double balance;      // as the server sends it
        std::string balanceText;
        std::optional<std::int64_t> shortfall; // none: the payment page opens
    };
    // The expected shortfalls hold only if the balance is taken in whole cents before subtracting.
    // For example, 10000 - 9999 = 1 and 100 - 30 = 70. A balance equal to the amount, such as 30
    // cents against 0.30, pays.
    const Case cases[] = {
        {10000, 99.99, "99.99元", 1},          // 100 - 99.99 is one cent, not two
        {10000, 100.0, "100.00元", std::nullopt}, // equal: pays
        {10000, 100.01, "100.01元", std::nullopt},
        {100, 0.1 + 0.2, "0.30元", 70},         // 1 - 0.30000000000000004 is 70 cents, not 69
        {30, 0.1 + 0.2, "0.30元", std::nullopt},
        {100000, 0.0, "0.00元", 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " cents, balance " << c.balanceText);
        setBalance(c.balance);
        expectedBalanceText = c.balanceText;
        auto screen = openConfirm(c.amount);
        tap(*screen->btnConfirm());
        if (c.shortfall) {
            EXPECT_EQ(toastText(), base::localized("hint_balance_not_enough"));
            auto charge = chargeScreen();
            ASSERT_TRUE(charge);
            EXPECT_EQ(charge->sceneText(), "account/charge");
            EXPECT_EQ(charge->type(), 2);
            EXPECT_EQ(charge->chargeMoney(), c.shortfall);
            // The recharge screen is presented over the confirmation, which stays the top of the
            // navigation stack.
            EXPECT_EQ(topOfStack(), screen);
        } else {
            EXPECT_FALSE(chargeScreen());
            ASSERT_TRUE(webPage());
        }
        back();
    }
}

TEST_F(InvestConfirmScreenTest, RechargeButtonAgreementBoxAndContractLink) {
    // With no contract name, the link falls back to the generic agreement title checked next.
    investModel->getLoanInfo(kLoanId)->contractName.clear();
    auto screen = openConfirm(100000, 1);
    EXPECT_EQ(screen->btnProtocol()->currentTitle(), "《借款协议》");
    EXPECT_EQ(screen->lbAgreeProtocol()->text(), base::localized("str_regist_agree"));

    tap(*screen->btnRecharge());
    auto charge = chargeScreen();
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->type(), 2);
    // Unlike the shortfall path, the recharge button passes no amount.
    EXPECT_EQ(charge->chargeMoney(), std::nullopt);
    rootNavigation()->dismissViewController(false);
    settle();

    // The agreement box starts checked; unchecking it disables confirm, and checking it again
    // enables confirm.
    ASSERT_TRUE(screen->btnSelect()->isSelected());
    tap(*screen->btnSelect());
    EXPECT_FALSE(screen->btnConfirm()->isEnabled());
    tap(*screen->btnSelect());
    EXPECT_TRUE(screen->btnConfirm()->isEnabled());

    tap(*screen->btnProtocol());
    auto contract = webPage();
    ASSERT_TRUE(contract);
    EXPECT_EQ(contract->title(), "《借款协议》");
    EXPECT_EQ(contract->loanId(), kLoanId);
    // The contract page was pushed, so it is popped rather than dismissed.
    rootNavigation()->popViewController(false);
    settle();

    // Opened from the own investments: the payment page goes back there.
    tap(*screen->btnConfirm());
    ASSERT_TRUE(webPage());
    EXPECT_EQ(webPage()->popToMyInvest(), 1);
}

TEST_F(InvestConfirmScreenTest, APaymentReportedDoneReturnsToTheOwnInvestmentsItStartedFrom) {
    // The own investments and the product detail under the confirmation.
    auto ownInvestments = std::make_shared<ui::ViewController>();
    // Two plain controllers stand for the own investments and the product detail below the
    // confirmation.
    rootNavigation()->pushViewController(ownInvestments, false);
    rootNavigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    auto screen = openConfirm(100000, 1);
    tap(*screen->btnConfirm());
    auto page = webPage();
    ASSERT_TRUE(page);
    // Counted before the report, so the await below needs a fresh account request caused by it.
    const auto accounts = sim->requests("getMyAccount").size();
    // status=1 reports a finished payment; the message is what the toast shows.
    report(*page, "status=1&message=%E6%8A%95%E8%B5%84%E6%88%90%E5%8A%9F");
    EXPECT_EQ(toastText(), "投资成功");
    // Because pushFrom was 1, the stack pops past the product detail to the own investments.
    EXPECT_EQ(topOfStack(), ownInvestments);
    EXPECT_TRUE(awaitRequests("getMyAccount", accounts + 1)) << "the balance is read again";
}

} // namespace
