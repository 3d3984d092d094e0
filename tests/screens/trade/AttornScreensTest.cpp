/*
 * Exercises the debt-transfer detail screen and the purchase confirmation against the simulated
 * server through the TradeScreenTest helpers. AttornScreensTest adds helpers to cache a debt's
 * detail in investModel, open the detail screen, read its table as name/value pairs, and build a
 * detail reply with a chosen remaining time. AttornConfirmTest logs in and caches debt 3101 in
 * SetUp. Its openConfirm waits for the confirmation's own balance query and the expected balance
 * label. Tests hold replies with ReplyGate or holdFirstReply, so waits, repeated taps and replies
 * arriving for other debts can be observed.
 */
#include "TradeScreenTest.h"
#include "tests/support/models/ModelStack.h"
#include "tests/support/sim/FirstReplyHeld.h"

#include "screens/trade/QVAttornConfirmController.h"
#include "screens/trade/QVAttornDetailCell.h"
#include "screens/trade/QVAttornDetailController.h"

#include "core/foundation/view/QVColor.h"
#include "core/models/records/DebtDetail.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using trade_test::Json;

// kDebtId is a debt someone else sells. kOwnDebtId is the one the purchase check refuses as the
// user's own.
constexpr std::int32_t kDebtId = 3101;
constexpr std::int32_t kOwnDebtId = 3105;

class AttornScreensTest : public trade_test::TradeScreenTest {
protected:
    // Counts the requests recorded so far for a command. Tests take a count before an action and
    // compare it afterwards.
    std::size_t asked(const char* command) { return sim->requests(command).size(); }

    // A positive payAmount is taken as the sign that the detail arrived. An ASSERT failing here
    // returns only from this helper.
    void cacheDebt(std::int32_t debtId) {
        investModel->queryAttornDetail(debtId);
        ASSERT_TRUE(await([&] {
            auto debt = investModel->getDebtInfo(debtId);
            return debt && debt->payAmount > 0;
        }));
        settle();
    }

    std::shared_ptr<QVAttornDetailController> openDetail(std::int32_t debtId) {
        return open<QVAttornDetailController>("invest", "attorn_detail",
                                              [&](QVAttornDetailController& s) { s.setDebtId(debtId); });
    }

    // The field rows as shown: name and value.
    static std::vector<std::pair<std::string, std::string>> rows(QVAttornDetailController& detail) {
        std::vector<std::pair<std::string, std::string>> out;
        auto& table = *detail.tableview();
        table.layoutIfNeeded();
        for (std::size_t row = 0; row < table.numberOfRows(0); ++row) {
            auto cell = std::dynamic_pointer_cast<QVAttornDetailCell>(table.cellForRow({0, row}));
            if (cell) out.emplace_back(cell->lbKey()->text(), cell->lbValue()->text());
        }
        return out;
    }

    // The debt's detail as the server answers it, ending `seconds` from now.
    static Json debtReply(std::int64_t seconds) {
        // The server's remaining time is in milliseconds, so debtReply(3) sets 3000.
        Json reply = fixture("searchDebtDetail@debtid=3101");
        reply["debtResidueTime"] = seconds * 1000;
        return reply;
    }
};

TEST_F(AttornScreensTest, ACachedDebtShowsItsHeaderAtOnceAndBothSegmentsOfFields) {
    login();
    cacheDebt(kDebtId);
    // Request count taken before opening, to show the cached detail is not asked for again.
    const auto before = asked("searchDebtDetail");
    auto detail = openDetail(kDebtId);
    EXPECT_EQ(detail->title(), "房贷通2016090302期");
    EXPECT_EQ(detail->lbInterest()->text(), "11.13");
    EXPECT_EQ(detail->lbSubscription()->text(), "13,048.86元");
    EXPECT_EQ(detail->lbPublishDate()->text(), "2016-11-11 04:42:15");
    EXPECT_TRUE(detail->ivNovice()->isHidden());
    const auto debtRows = rows(*detail);
    ASSERT_EQ(debtRows.size(), 6u);
    EXPECT_EQ(debtRows[0], std::make_pair(std::string("预期收益"), std::string("707.61元")));
    EXPECT_EQ(debtRows[1], std::make_pair(std::string("剩余期限"), std::string("4天")));
    EXPECT_EQ(debtRows[2], std::make_pair(std::string("债权价值"), std::string("13452.43")));
    EXPECT_EQ(debtRows[4].first, "到期日");
    auto first = std::dynamic_pointer_cast<QVAttornDetailCell>(detail->tableview()->cellForRow({0, 0}));
    // The first field's value, the expected earning, is drawn in the highlight red.
    EXPECT_EQ(first->lbValue()->textColor(), QVColorFromHex(0xED1B23));

    // The loan's fields, from the loan's detail that the debt's reply asked.
    tap(*detail->btnLoanDetail());
    EXPECT_TRUE(detail->btnLoanDetail()->isSelected());
    EXPECT_FALSE(detail->btnDebtDetail()->isSelected());
    // The selector bar moves under the chosen segment's button.
    EXPECT_EQ(detail->vSelector()->frame().origin.x, detail->btnLoanDetail()->frame().origin.x);
    // The loan's detail comes from a separate request, so the loan rows are read only once it is
    // cached.
    ASSERT_TRUE(await([&] {
        return investModel->getLoanInfo(1036) && investModel->getLoanInfo(1036)->hasDetail();
    }));
    settle();
    const auto loanRows = rows(*detail);
    ASSERT_EQ(loanRows.size(), 7u);
    EXPECT_EQ(loanRows[0].first, "融资规模");
    EXPECT_NE(loanRows[2].second, "0") << "the loan's term once its detail came";
    EXPECT_EQ(asked("searchDebtDetail"), before) << "a cached detail is not asked again";
}

TEST_F(AttornScreensTest, CountdownTicksEverySecondAndAsksTheDetailAgainOnceTheOfferEnds) {
    // Only the first detail reply is queued. It leaves 3 s on the offer.
    sim->queueReply("searchDebtDetail", debtReply(3));
    auto detail = openDetail(kDebtId);
    ASSERT_TRUE(awaitRequests("searchDebtDetail", 1));
    ASSERT_TRUE(await([&] { return detail->lbInterest()->text() == "11.13"; }));
    settle();
    // Each simulated second lowers the countdown by one: 3 to 2, then to 1.
    advance(1);
    EXPECT_EQ(detail->lbCountdown()->text(), "0天00时00分02秒");
    advance(1);
    EXPECT_EQ(detail->lbCountdown()->text(), "0天00时00分01秒");
    // The server keeps answering with an offer that has ended: asked again each second.
    sim->setReply("searchDebtDetail", debtReply(0));
    advance(1);
    EXPECT_EQ(detail->lbCountdown()->text(), "0天00时00分00秒");
    // Reaching zero makes the screen ask for the detail again.
    ASSERT_TRUE(awaitRequests("searchDebtDetail", 2));
    // Waits until the next tick is scheduled on the main loop, so the following advance has a task
    // to fire.
    ASSERT_TRUE(await([&] { return base::RunLoop::main().pendingDelayedCount() > 0; }));
    settle();
    advance(1);
    ASSERT_TRUE(awaitRequests("searchDebtDetail", 3));

    // A screen that is gone ends the chain.
    settle();
    // Pops and releases the screen. After three more simulated seconds no further detail request
    // may appear.
    rootNavigation()->popToRootViewController(false);
    detail.reset();
    settle();
    const auto after = asked("searchDebtDetail");
    advance(3);
    settle();
    sim::SimHarness::setNetworkStatus(2); // a round trip through the main queue
    EXPECT_EQ(asked("searchDebtDetail"), after);
}

TEST_F(AttornScreensTest, BuyingAsksLoginAuthenticationOrRefusesTheUsersOwnDebt) {
    // Not logged in: asked first, the login flow on confirming.
    cacheDebt(kDebtId);
    auto detail = openDetail(kDebtId);
    // Not logged in: the first tap shows one alert. Button 0 cancels it, and button 1 on a second
    // tap presents the login flow.
    tap(*detail->btnSubscribe());
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->message(), base::localized("hint_invest_after_login"));
    pressAlertButton(0);
    EXPECT_FALSE(rootNavigation()->presentedViewController()) << "cancel opens nothing";
    tap(*detail->btnSubscribe());
    pressAlertButton(1);
    auto loginFlow = std::dynamic_pointer_cast<ui::NavigationController>(rootNavigation()->presentedViewController());
    ASSERT_TRUE(loginFlow);
    auto loginScreen = std::dynamic_pointer_cast<QVPlaceholderController>(loginFlow->topViewController());
    ASSERT_TRUE(loginScreen);
    EXPECT_EQ(loginScreen->sceneText(), "login/login");
    rootNavigation()->dismissViewController(false);
    settle();

    // Logged in without real-name authentication.
    Json account = fixture("getMyAccount");
    // A zero isrealname makes the logged-in user unauthenticated, so subscribing asks for
    // authentication.
    account["isrealname"] = 0;
    sim->setReply("getMyAccount", account);
    login();
    tap(*detail->btnSubscribe());
    alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->message(), base::localized("hint_alert_user_authenticate"));
    pressAlertButton(1);
    // The authentication screen is presented with type 1.
    EXPECT_EQ(chargeScreen() ? chargeScreen()->sceneText() : "", "account/authentication");
    EXPECT_EQ(chargeScreen() ? chargeScreen()->type() : 0, 1);
    rootNavigation()->dismissViewController(false);
    settle();

    // Authenticated: the user's own debt is refused, another opens the purchase confirmation.
    sim->setReply("getMyAccount", fixture("getMyAccount"));
    // The account is refreshed with the unmodified fixture, which is awaited until the user counts
    // as authenticated.
    userModel->queryMyAccountInfo();
    ASSERT_TRUE(await([&] { return userModel->isAuthenticated(); }));
    settle();
    cacheDebt(kOwnDebtId);
    auto own = openDetail(kOwnDebtId);
    tap(*own->btnSubscribe());
    // The own debt is refused with a toast and no screen is pushed.
    EXPECT_EQ(toastText(), base::localized("hint_cannot_buy_self_loan"));
    EXPECT_EQ(topOfStack(), own);
    rootNavigation()->popViewController(false);
    settle();

    // The first detail screen is on top again after the pop. Subscribing there pushes the
    // confirmation for kDebtId.
    tap(*detail->btnSubscribe());
    auto confirm = std::dynamic_pointer_cast<QVAttornConfirmController>(topOfStack());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->debtId(), kDebtId);
}

// Subscribing needs the debt's detail (its seller and price): without it
// the detail is asked, the wait shown, and a failure said; the check runs
// only on the detail, so the user's own debt is refused even then.
TEST_F(AttornScreensTest, SubscribingWithoutTheDetailAsksItFirst) {
    login();
    // The detail asked when the screen opens fails: the debt has none. Its
    // reply is awaited, not only its request: one still on its way would
    // answer the wait of the first tap below.
    int detailReplies = 0;
    // The listener object serves as the observer for the detail-result notice. The counter it
    // bumps lets the test wait for the reply itself, not only for the request.
    auto listener = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(listener,
                                                          std::string(QVNotificationName::attorn_detail_result),
                                                          [&](const base::Notification&) { ++detailReplies; });
    // One failing reply is queued, so the debt opens without a detail.
    sim->queueReply("searchDebtDetail", Json{{"statusCode", -1}, {"statusMessage", ""}});
    auto detail = openDetail(kOwnDebtId);
    ASSERT_TRUE(await([&] { return detailReplies == 1; }));
    settle();
    ASSERT_EQ(asked("searchDebtDetail"), 1u);

    struct Case {
        const char* what;
        bool detailArrives;
        std::string toast;
    } cases[] = {
        {"the detail fails", false, base::localized("hint_debt_detail_failed")},
        {"the detail comes: the check knows the seller", true, base::localized("hint_cannot_buy_self_loan")},
    };
    // Starts at 1 for the request sent when the screen opened. Each round adds exactly one.
    std::size_t queries = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts with no detail cached, so the tap must ask for it.
        ASSERT_FALSE(investModel->getDebtInfo(kOwnDebtId) && investModel->getDebtInfo(kOwnDebtId)->payAmount > 0);
        sim::ReplyGate gate;
        // The handler blocks until the gate opens, so the wait shown by the screen can be checked.
        // It then returns either the own debt's detail or a failure.
        sim->setHandler("searchDebtDetail", [&gate, arrives = c.detailArrives](const sim::RecordedRequest&) {
            gate.wait();
            return arrives ? fixture("searchDebtDetail@debtid=3105") : Json{{"statusCode", -1}, {"statusMessage", ""}};
        });
        // Any earlier toast is hidden, so toastText reads only what this tap produces.
        ui::Toast::hideCurrent();
        tap(*detail->btnSubscribe());
        ASSERT_TRUE(awaitRequests("searchDebtDetail", ++queries));
        EXPECT_TRUE(detail->isWaitingForDetail());
        EXPECT_TRUE(ui::ProgressHud::HUDForView(*detail->view())) << "the wait is shown";
        tapUnderTheWait(*detail->btnSubscribe()); // no second query while waiting
        gate.open();
        ASSERT_TRUE(await([&] { return !detail->isWaitingForDetail(); }));
        settle();
        EXPECT_FALSE(ui::ProgressHud::HUDForView(*detail->view()));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(topOfStack(), detail) << "no purchase of the own debt, none without its detail";
        // The tap made under the wait sent nothing, so the count is unchanged.
        EXPECT_EQ(asked("searchDebtDetail"), queries);
    }
}

// A row given a new field shows no value of the one before until it is
// given its own.
TEST_F(AttornScreensTest, AFieldRowGivenNoValueShowsNone) {
    QVAttornDetailCell cell;
    cell.setType(0);
    cell.lbValue()->setText("707.61元");
    // Each round leaves a value in the label. The next setType, including a return to 0, must
    // clear it.
    for (const std::int64_t type : {5, 0, 12}) {
        SCOPED_TRACE(type);
        cell.setType(type);
        EXPECT_EQ(cell.lbValue()->text(), "");
        cell.lbValue()->setText("2016-12-05");
    }
}

// A debt opened before asks its detail again once the debts on offer were
// asked again: the list's record is what the cache holds now.
TEST_F(AttornScreensTest, ADebtSeenBeforeAsksItsDetailAgainAfterTheListIsAskedAgain) {
    login();
    // Requests the first page of the offered debts and waits for a new list request and for
    // kDebtId to be cached. ASSERTs here return only from the lambda.
    const auto listed = [&] {
        const auto pages = asked("searchDebtList");
        investModel->queryAttornList(0);
        ASSERT_TRUE(awaitRequests("searchDebtList", pages + 1));
        ASSERT_TRUE(await([&] { return investModel->getDebtInfo(kDebtId) != nullptr; }));
        settle();
    };
    listed();
    auto detail = openDetail(kDebtId);
    ASSERT_TRUE(awaitRequests("searchDebtDetail", 1));
    ASSERT_TRUE(await([&] { return investModel->getDebtInfo(kDebtId)->hasDetail(); }));
    settle();
    rootNavigation()->popViewController(false);
    settle();
    detail.reset();

    listed();
    // The list reply replaces the cached record with one that has no detail.
    ASSERT_TRUE(await([&] { return !investModel->getDebtInfo(kDebtId)->hasDetail(); }));
    detail = openDetail(kDebtId);
    // Opening again sends a second detail request because the cached record now lacks the detail.
    ASSERT_TRUE(awaitRequests("searchDebtDetail", 2)) << "the detail is asked again";
    ASSERT_TRUE(await([&] { return investModel->getDebtInfo(kDebtId)->hasDetail(); }));
    settle();
    EXPECT_EQ(detail->lbSubscription()->text(), "13,048.86元");
}

class AttornConfirmTest : public AttornScreensTest {
protected:
    // Every confirmation test starts logged in with 3101's detail cached.
    void SetUp() override {
        AttornScreensTest::SetUp();
        login();
        cacheDebt(kDebtId);
    }
    std::shared_ptr<QVAttornConfirmController> openConfirm(const std::string& balanceText = "12345.67元") {
        // The screen sends its own balance query as it opens, so the count must grow by one. The
        // default text is the fixture balance.
        const auto balances = asked("start-queryMoney");
        auto screen = open<QVAttornConfirmController>("invest", "attorn_confirm",
                                                      [&](QVAttornConfirmController& s) { s.setDebtId(kDebtId); });
        EXPECT_TRUE(awaitRequests("start-queryMoney", balances + 1));
        EXPECT_TRUE(await([&] { return screen->lbBalance()->text() == balanceText; })) << screen->lbBalance()->text();
        settle();
        return screen;
    }
};

TEST_F(AttornConfirmTest, ShowsThePurchaseAndOpensThePurchasePageWhenTheBalanceIsEnough) {
    auto screen = openConfirm();
    EXPECT_EQ(screen->title(), "确认购买");
    EXPECT_EQ(screen->lbTitle()->text(), "房贷通2016090302期");
    EXPECT_EQ(screen->lbTerm()->text(), "4天");
    EXPECT_EQ(screen->lbAmount()->text(), "13048.86元");
    EXPECT_EQ(screen->lbPayment()->text(), "13048.86元");
    EXPECT_EQ(screen->lbEarnings()->text(), "707.61元");
    ASSERT_TRUE(awaitRequests("getDebtAgreement", 1));
    // The agreement request's parameters carry the debt id.
    EXPECT_EQ(sim->lastRequest("getDebtAgreement")->params.dump().find("3101") != std::string::npos, true);

    // Enough balance: the purchase page, with the debt.
    setBalance(13048.86);
    // The screen is reopened so it fetches the new balance.
    rootNavigation()->popViewController(false);
    settle();
    screen = openConfirm("13048.86元");
    tap(*screen->btnConfirm());
    auto page = webPage();
    ASSERT_TRUE(page);
    // The purchase page's address carries the session and the debt id, and the page keeps the debt
    // id.
    EXPECT_TRUE(page->url().ends_with("start-creditAssign?sessionId=demo-session-0001&loanInvestorId=3101"))
        << page->url();
    EXPECT_EQ(page->debtId(), kDebtId);
}

TEST_F(AttornConfirmTest, EarningsFromTenThousandOnAreShownInTenThousands) {
    // Earnings below 10000 stay in yuan. From 10000 on they are divided by 10000 and rounded to
    // two places: 123456 is shown as 12.35万.
    const std::pair<double, const char*> cases[] = {{9999.99, "9999.99元"}, {10000, "1.00万"}, {123456, "12.35万"}};
    for (const auto& [earning, shown] : cases) {
        SCOPED_TRACE(earning);
        // The cached debt is edited directly before each opening, and the screen reads it from
        // there.
        investModel->getDebtInfo(kDebtId)->expectedEarning = earning;
        auto screen = openConfirm();
        EXPECT_EQ(screen->lbEarnings()->text(), shown);
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

TEST_F(AttornConfirmTest, TooLittleBalanceOpensTheRechargeScreenWithTheShortfallInCents) {
    // One cent below the price of 13048.85 + 0.01, so the shortfall passed to the recharge screen
    // is 1 cent and the type is 2.
    setBalance(13048.85);
    auto screen = openConfirm("13048.85元");
    tap(*screen->btnConfirm());
    EXPECT_EQ(toastText(), base::localized("hint_balance_not_enough"));
    auto charge = chargeScreen();
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->type(), 2);
    EXPECT_EQ(charge->chargeMoney(), 1);
    // The confirmation stays under the presented recharge screen.
    EXPECT_EQ(topOfStack(), screen);
}

TEST_F(AttornConfirmTest, TheAgreementLinkOpensOnlyAWebAddress) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://localhost:8443/static/agreement/zqzr.html", true},
        {"http://localhost:8443/static/agreement/zqzr.html", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The reply is set before each opening, because the screen asks for the agreement when it
        // opens.
        sim->setReply("getDebtAgreement", Json{{"statusCode", 0}, {"statusMessage", ""},
                                               {"contractTitle", "债权转让协议"}, {"url", c.url}});
        const auto agreements = asked("getDebtAgreement");
        auto screen = openConfirm();
        ASSERT_TRUE(awaitRequests("getDebtAgreement", agreements + 1));
        // The agreement button appears only once the agreement reply arrives.
        ASSERT_TRUE(await([&] { return !screen->btnProtocol()->isHidden(); }));
        settle();
        EXPECT_EQ(screen->btnProtocol()->currentTitle(), "《债权转让协议》");
        tap(*screen->btnProtocol());
        if (c.opens) {
            ASSERT_TRUE(webPage());
            EXPECT_EQ(webPage()->url(), c.url);
            EXPECT_EQ(webPage()->title(), "债权转让协议");
        } else {
            EXPECT_EQ(topOfStack(), screen);
            // A non-web address stays on the confirmation and shows a refusal toast.
            EXPECT_EQ(toastText(), base::localized("hint_page_address_refused"));
        }
        rootNavigation()->popToRootViewController(false);
        settle();
    }

    // A failed agreement reply replaces nothing: the debt's agreement that
    // came before still shows, and the purchase can still go on.
    sim->setReply("getDebtAgreement", Json{{"statusCode", -1}, {"statusMessage", "x"}});
    const auto agreements = asked("getDebtAgreement");
    // Counts posts of the agreement notice, so the test knows the failed reply was processed.
    PostRecorder answered{std::string(QVNotificationName::debtAgreement_Info)};
    auto screen = openConfirm();
    ASSERT_TRUE(awaitRequests("getDebtAgreement", agreements + 1));
    ASSERT_TRUE(await([&] { return answered.count() == 1; }));
    settle();
    sim::SimHarness::setNetworkStatus(2);
    EXPECT_FALSE(screen->btnProtocol()->isHidden());
    EXPECT_EQ(screen->btnProtocol()->currentTitle(), "《债权转让协议》");
    // Unchecking the agreement box disables the confirm button, and checking it again enables it.
    tap(*screen->btnCheck());
    EXPECT_FALSE(screen->btnConfirm()->isEnabled());
    tap(*screen->btnCheck());
    EXPECT_TRUE(screen->btnConfirm()->isEnabled());
}

// The confirmation asks the price it lacks, with the wait shown, when it
// opens and again when confirmed; it says so when that fails and goes on
// with the purchase once the price has come.
TEST_F(AttornConfirmTest, AConfirmationWithoutThePriceAsksForIt) {
    // The list of debts on offer holds 3102, but not its detail; 999999 is
    // held nowhere.
    investModel->queryAttornList(0);
    // Waits until the list has cached 3102 without its detail.
    ASSERT_TRUE(await([&] { return investModel->getDebtInfo(3102) != nullptr; }));
    settle();
    ASSERT_FALSE(investModel->getDebtInfo(3102)->hasDetail());
    const struct {
        const char* what;
        std::int32_t debtId;
        bool detailComes;
    } cases[] = {{"the detail comes", 3102, true}, {"the detail fails", 999999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::ReplyGate gate;
        // The handler captures the case by reference and blocks on the gate until it is opened.
        sim->setHandler("searchDebtDetail", [&gate, &c](const sim::RecordedRequest&) {
            gate.wait();
            return c.detailComes ? fixture("searchDebtDetail@debtid=3102") : Json{{"statusCode", -1}, {"statusMessage", ""}};
        });
        // The local count shadows the member function, so the member is called through this.
        const auto asked = this->asked("searchDebtDetail");
        ui::Toast::hideCurrent();
        auto screen = open<QVAttornConfirmController>("invest", "attorn_confirm",
                                                      [&](QVAttornConfirmController& s) { s.setDebtId(c.debtId); });
        ASSERT_TRUE(awaitRequests("searchDebtDetail", asked + 1));
        EXPECT_TRUE(ui::ProgressHud::HUDForView(*screen->view())) << "the wait is shown";
        // "--" is shown while the price is unknown.
        EXPECT_EQ(screen->lbAmount()->text(), "--");
        tapUnderTheWait(*screen->btnConfirm()); // no second query while waiting
        gate.open();
        ASSERT_TRUE(await([&] { return !screen->isWaitingForDetail(); }));
        settle();
        EXPECT_FALSE(ui::ProgressHud::HUDForView(*screen->view()));
        // Exactly one detail request, even after the tap under the wait.
        EXPECT_EQ(this->asked("searchDebtDetail"), asked + 1);
        if (c.detailComes) {
            EXPECT_EQ(screen->lbAmount()->text(), "16480.54元");
            EXPECT_EQ(screen->lbPayment()->text(), "16480.54元");
            EXPECT_FALSE(toastText());
        } else {
            EXPECT_EQ(toastText(), base::localized("hint_debt_detail_failed"));
            EXPECT_EQ(screen->lbAmount()->text(), "--");
        }
        // The box toggled off and on leaves the button enabled; confirming
        // goes on with the price, or asks it again and says so when it fails.
        tap(*screen->btnCheck());
        EXPECT_FALSE(screen->btnConfirm()->isEnabled());
        tap(*screen->btnCheck());
        EXPECT_TRUE(screen->btnConfirm()->isEnabled());
        ui::Toast::hideCurrent();
        // The detail asked again is held too, so that its wait can be seen.
        sim::ReplyGate again;
        if (!c.detailComes) {
            sim->setHandler("searchDebtDetail", [&again](const sim::RecordedRequest&) {
                again.wait();
                return Json{{"statusCode", -1}, {"statusMessage", ""}};
            });
        }
        tap(*screen->btnConfirm());
        if (c.detailComes) {
            EXPECT_EQ(toastText(), base::localized("hint_balance_not_enough"));
            ASSERT_TRUE(chargeScreen());
            // The shortfall is in cents: price 16480.54 minus balance 12345.67 gives 1648054 -
            // 1234567 = 413487.
            EXPECT_EQ(chargeScreen()->chargeMoney(), 1648054 - 1234567);
            rootNavigation()->dismissViewController(false);
        } else {
            // The failed case asks for the detail again on confirm and shows the wait until the
            // held reply comes.
            ASSERT_TRUE(awaitRequests("searchDebtDetail", asked + 2));
            EXPECT_TRUE(ui::ProgressHud::HUDForView(*screen->view()));
            again.open();
            ASSERT_TRUE(await([&] { return !screen->isWaitingForDetail(); }));
            settle();
            EXPECT_EQ(toastText(), base::localized("hint_debt_detail_failed"));
            EXPECT_EQ(topOfStack(), screen);
            EXPECT_FALSE(chargeScreen());
        }
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

// What comes for another debt while a purchase is confirmed leaves it
// alone: the agreement asked by a confirmation that was left, and a failed
// detail of that debt asked elsewhere. The agreement shown is this debt's,
// and the wait for this debt's price goes on until it comes.
TEST_F(AttornConfirmTest, AnotherDebtsAgreementOrFailedDetailLeavesThePurchaseAlone) {
    // Builds an agreement reply whose title and address carry the debt id.
    const auto agreement = [](const std::string& id) {
        return Json{{"statusCode", 0}, {"statusMessage", ""}, {"contractTitle", "债权转让协议" + id},
                    {"url", "https://localhost:8443/static/agreement/" + id + ".html"}};
    };
    // The first agreement reply, 3101's, is held behind the returned gate. Later requests get
    // 3102's.
    const auto agreementGate =
        sim::holdFirstReply(sim.simulator(), "getDebtAgreement", agreement("3101"), agreement("3102"));
    openConfirm();
    ASSERT_TRUE(awaitRequests("getDebtAgreement", 1));
    // Leaves 3101's confirmation while its agreement reply is still held.
    rootNavigation()->popViewController(false);
    settle();

    auto priceGate = std::make_shared<sim::ReplyGate>();
    // Every detail request except 3102's fails at once. 3102's waits on priceGate.
    sim->setHandler("searchDebtDetail", [priceGate](const sim::RecordedRequest& request) {
        if (request.params.value("debtid", 0) != 3102) return Json{{"statusCode", -1}, {"statusMessage", ""}};
        priceGate->wait();
        return fixture("searchDebtDetail@debtid=3102");
    });
    auto screen = open<QVAttornConfirmController>("invest", "attorn_confirm",
                                                  [](QVAttornConfirmController& s) { s.setDebtId(3102); });
    ASSERT_TRUE(await([&] { return !screen->btnProtocol()->isHidden(); }));
    settle();
    EXPECT_EQ(screen->btnProtocol()->currentTitle(), "《债权转让协议3102》");
    ASSERT_TRUE(screen->isWaitingForDetail());

    // The stale 3101 agreement is released. It is cached for 3101 and leaves the shown title as
    // 3102's.
    agreementGate->open();
    ASSERT_TRUE(await([&] { return investModel->agreementInfo(3101) != nullptr; }));
    settle();
    EXPECT_EQ(screen->btnProtocol()->currentTitle(), "《债权转让协议3102》");

    trade_test::NoticeCount details(QVNotificationName::attorn_detail_result);
    ui::Toast::hideCurrent();
    // A failed detail of 3101, asked from outside the screen, must neither end 3102's wait nor
    // show a toast.
    investModel->queryAttornDetail(kDebtId);
    ASSERT_TRUE(await([&] { return details.count() == 1; }));
    settle();
    EXPECT_TRUE(screen->isWaitingForDetail()) << "another debt's failure is not this one's";
    EXPECT_FALSE(toastText());

    priceGate->open();
    ASSERT_TRUE(await([&] { return !screen->isWaitingForDetail(); }));
    settle();
    EXPECT_EQ(screen->lbAmount()->text(), "16480.54元");
    // The price that came is too high for the 12345.67 balance, so confirming goes to recharge.
    tap(*screen->btnConfirm()); // the purchase goes on with its own price
    EXPECT_EQ(toastText(), base::localized("hint_balance_not_enough"));
    ASSERT_TRUE(chargeScreen());
    rootNavigation()->dismissViewController(false);
    settle();
    tap(*screen->btnProtocol());
    ASSERT_TRUE(webPage());
    EXPECT_EQ(webPage()->url(), "https://localhost:8443/static/agreement/3102.html");
}

// The transfer detail and the confirmation hold the debt they show: a list
// refresh that drops it from the cache (as the recharge page's success asks)
// changes neither, and the purchase goes on.
TEST_F(AttornConfirmTest, OpenScreensKeepTheirDebtWhenAListRefreshDropsIt) {
    investModel->queryAttornList(0);
    // The fixture list holds ten debts.
    ASSERT_TRUE(await([&] { return investModel->attornList().size() == 10; }));
    cacheDebt(kDebtId);
    auto detail = openDetail(kDebtId);
    tap(*detail->btnLoanDetail());
    // The loan id is read from the cached debt's chain, so the loan rows can be awaited.
    const std::int32_t loanId = investModel->getDebtInfo(kDebtId)->baseInfo()->loanInfo()->baseInfo()->loanId;
    ASSERT_TRUE(await([&] {
        auto loan = investModel->getLoanInfo(loanId);
        return loan && loan->hasDetail();
    }));
    settle();
    const auto loanRows = rows(*detail);
    ASSERT_EQ(loanRows[0].second, "60.00万元");
    tap(*detail->btnDebtDetail());
    const auto debtRows = rows(*detail);
    const std::string header = detail->lbSubscription()->text();
    tap(*detail->btnSubscribe());
    auto confirm = std::dynamic_pointer_cast<QVAttornConfirmController>(topOfStack());
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(await([&] { return confirm->lbBalance()->text() == "12345.67元"; }));
    settle();
    const std::string price = confirm->lbAmount()->text();
    ASSERT_EQ(price, "13048.86元");

    // An empty list reply drops kDebtId from the cache.
    sim->queueReply("searchDebtList", Json{{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", 0},
                                          {"debtList", Json::array()}});
    investModel->queryAttornList(0);
    ASSERT_TRUE(await([&] { return investModel->getDebtInfo(kDebtId) == nullptr; }));
    settle();

    EXPECT_EQ(confirm->lbAmount()->text(), price);
    tap(*confirm->btnCheck());
    tap(*confirm->btnCheck());
    EXPECT_TRUE(confirm->btnConfirm()->isEnabled());
    tap(*confirm->btnConfirm());
    EXPECT_EQ(toastText(), base::localized("hint_balance_not_enough"));
    ASSERT_TRUE(chargeScreen());
    // The confirmation still uses its own price: 1304886 - 1234567 = 70319 cents short.
    EXPECT_EQ(chargeScreen()->chargeMoney(), 1304886 - 1234567);
    rootNavigation()->dismissViewController(false);
    rootNavigation()->popViewController(false);
    settle();

    // The detail screen keeps its header and both row sets, unchanged by the refresh.
    ASSERT_EQ(topOfStack(), detail);
    EXPECT_EQ(detail->lbSubscription()->text(), header);
    EXPECT_EQ(rows(*detail), debtRows);
    tap(*detail->btnLoanDetail());
    EXPECT_EQ(rows(*detail), loanRows);
}

} // namespace
