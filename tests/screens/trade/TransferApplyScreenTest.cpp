/*
 * Drives the transfer application screen through the simulated app. Each test logs in, stubs the
 * settings reply, opens the own-transfers list and reaches the application through a row's
 * transfer button, then types and taps as a user would. The tests check the holding shown, the
 * rate and fee computed from the settings, the inclusive price bounds and their refusal toasts,
 * and the confirm button's states while settings or a sale are outstanding. They also check that a
 * sale's reply reaches only the screen that sent it. ReplyGate handlers hold a reply so a test can
 * act while that request is still out.
 */
#include "TradeScreenTest.h"

#include "screens/trade/QVMyAttornCanTransferCell.h"
#include "screens/trade/QVMyAttornController.h"
#include "screens/trade/QVTransferApplyController.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

using trade_test::Json;

// The transfer settings: 0.5 % fee between 5 and 100 yuan, a price between
// 80 % and 99.5 % of the debt's value.
const Json kSettings{{"statusCode", 0}, {"statusMessage", ""}, {"fee", 0.5},         {"feemax", 100},
                     {"feemin", 5},     {"diccountratemax", 99.5}, {"diccountratemin", 80}, {"gmsxhbdyts", 30},
                     {"hkjsbdyts", 3},  {"qtje", 100},             {"dzje", 100}};

// SetUp sets the settings reply before any screen opens, so a test that wants another settings
// reply replaces it before calling openApplication.
class TransferApplyScreenTest : public trade_test::TradeScreenTest {
protected:
    void SetUp() override {
        TradeScreenTest::SetUp();
        login();
        sim->setReply("searchSys", kSettings);
    }

    // The own transfers with a first debt worth `value`, then the
    // application opened from its row's transfer button.
    void openApplication(const std::string& value = "1000.00元") {
        // The fixture list with its first debt's value replaced. The value carries its unit, and
        // an empty string gives a debt with no value.
        Json list = fixture("searchMyDebtList@searchtype=0");
        list["debtList"][0]["value"] = value;
        sim->setReply("searchMyDebtList", list);
        myAttorn = open<QVMyAttornController>("account", "my_attorn", [](QVMyAttornController&) {});
        // Rows arrive with the list reply, so the wait lasts until the table holds the 12 rows
        // this fixture yields.
        ASSERT_TRUE(await([&] { return myAttorn->tableView()->numberOfRows(0) == 12; }));
        settle();
        // Lays out first so cellForRow has a cell to return for the first row.
        myAttorn->tableView()->layoutIfNeeded();
        auto row = std::dynamic_pointer_cast<QVMyAttornCanTransferCell>(myAttorn->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(row);
        tap(*row->btnTransfer());
        // The row's transfer button pushes the application, so the screen is read from the top of
        // the stack.
        screen = std::dynamic_pointer_cast<QVTransferApplyController>(topOfStack());
        ASSERT_TRUE(screen);
    }
    // The settings reply is ready once the user model holds sysConfigs, and settle lets the screen
    // redraw its rate, fee and button from them.
    void awaitSettings() {
        ASSERT_TRUE(await([&] { return userModel->sysConfigs() != nullptr; }));
        settle();
    }
    // The price typed anew, then the keyboard put away as a person does to
    // reach the button under it: a tap beside the field.
    void type(const std::string& text) {
        // Clearing first means each call types into an empty field, whatever the previous case
        // left in it.
        ui::InputDriver::clearText(*screen->tfTransferPrice());
        ui::InputDriver::typeText(*screen->tfTransferPrice(), text);
        settle();
        // Tapping the title dismisses the drawn keyboard, which would otherwise cover the confirm
        // button.
        tap(*screen->lbTitle());
        settle();
    }

    // Kept so a test can compare the top of the stack with the list after a sale, and reset both
    // between rounds.
    std::shared_ptr<QVMyAttornController> myAttorn;
    std::shared_ptr<QVTransferApplyController> screen;
};

TEST_F(TransferApplyScreenTest, ShowsTheHoldingWithRateAndFeeBlankUntilAPriceIsTyped) {
    openApplication();
    // 7001 is the id of the first fixture debt, the one whose transfer button was tapped.
    EXPECT_EQ(screen->debtId(), 7001);
    EXPECT_EQ(screen->title(), "申请转让");
    EXPECT_EQ(screen->lbTitle()->text(), "房贷通2016090302期");
    // 3928.54 + 198.40 + 8071.46 + 182.43, added in cents.
    EXPECT_EQ(screen->lbOrignalValue()->text(), "12380.83");
    // The overwritten value "1000.00元" is shown without its unit.
    EXPECT_EQ(screen->lbCanTrasnferAmount()->text(), "1000.00");
    EXPECT_EQ(screen->lbReceivedInterest()->text(), "198.40元");
    EXPECT_EQ(screen->lbIncomingInterest()->text(), "182.43元");
    awaitSettings();
    // An empty field counts as a price of 0, which gives 0.00 % and a fee of 0 raised to the
    // lowest fee of 5.00.
    EXPECT_EQ(screen->lbDiscountRate()->text(), "0.00%") << "the settings reply fills them for the empty field";
    EXPECT_EQ(screen->lbFee()->text(), "5.00元");
    // The agreement box starts ticked, so the button is disabled only for the missing price.
    EXPECT_TRUE(screen->btnProtocolCheck()->isSelected());
    EXPECT_FALSE(screen->btnConfirm()->isEnabled()) << "no price yet";
}

// With kSettings and a value of 1000.00, the lowest price is 80 % of it, 800.00, and the highest
// is 99.5 %, 995.00. For example 995 gives a fee of 4.975, rounded to 4.98 and raised to 5.00.
TEST_F(TransferApplyScreenTest, PriceFeeAndBoundsAreCheckedInCentsWithEachBoundIncluded) {
    openApplication();
    awaitSettings();
    // Every sale is refused, so each accepted case ends back on the screen and the loop can go on.
    sim->setReply("sellDebt", Json{{"statusCode", -1}, {"statusMessage", ""}});
    struct Case {
        const char* price;
        const char* rate;
        const char* fee;
        std::optional<std::string> refusal; // none: the sale is sent
    };
    const Case cases[] = {
        {"799.99", "80.00%", "5.00元", "转让价格不能低于800.00元"}, // a cent below the lowest price
        {"800", "80.00%", "5.00元", std::nullopt},                  // at it (4.00 raised to the lowest fee)
        {"800.01", "80.00%", "5.00元", std::nullopt},
        {"994.99", "99.50%", "5.00元", std::nullopt},               // a cent below the highest price
        {"995", "99.50%", "5.00元", std::nullopt},                  // at it
        {"995.01", "99.50%", "5.00元", "转让价格不能高于995.00元"},   // a cent above it
        {"1000.01", "100.00%", "5.00元", "转让价格不能高于债权价值"}, // a cent above the value
        {"0", "0.00%", "5.00元", "转让价格必须大于0元"},
        {"0.00", "0.00%", "5.00元", "转让价格必须大于0元"},
        {"12.345", "--", "--", base::localized("hint_check_input_number")},
    };
    std::size_t sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        type(c.price);
        EXPECT_EQ(screen->lbDiscountRate()->text(), c.rate);
        EXPECT_EQ(screen->lbFee()->text(), c.fee);
        // The button stays enabled for prices out of bounds, because refusals come as toasts on
        // the tap and not as a disabled button.
        ASSERT_TRUE(screen->btnConfirm()->isEnabled());
        // Hides the last case's toast so toastText reads only this case's.
        ui::Toast::hideCurrent();
        tap(*screen->btnConfirm());
        if (c.refusal) {
            EXPECT_EQ(toastText(), *c.refusal);
        } else {
            // sales counts the accepted cases, so waiting for the running count proves that each
            // one sent exactly one request.
            ASSERT_TRUE(awaitRequests("sellDebt", ++sales));
            const auto sent = sim->lastRequest("sellDebt")->params;
            EXPECT_EQ(sent.value("debtid", Json()), Json(7001));
            // The discount parameter carries the price itself, compared as the double parsed from
            // the typed text.
            EXPECT_EQ(sent.value("discount", Json()).get<double>(), std::stod(c.price));
            ASSERT_TRUE(await([&] { return toastText() == base::localized("hint_transfer_failed"); }));
            EXPECT_EQ(topOfStack(), screen) << "a failed sale leaves the screen for another try";
        }
    }
    // The refused cases sent nothing: the total equals the accepted count.
    EXPECT_EQ(sim->requests("sellDebt").size(), sales);

    // The fee between its bounds, whatever the price.
    const std::pair<const char*, const char*> fees[] = {{"500", "5.00元"}, {"4000", "20.00元"}, {"40000", "100.00元"},
                                                        {"1001", "5.01元"}}; // 5.005 rounds up
    // 500 gives 2.50, raised to 5.00; 4000 gives 20.00, unchanged; 40000 gives 200.00, lowered to
    // 100.00.
    for (const auto& [price, fee] : fees) {
        type(price);
        EXPECT_EQ(screen->lbFee()->text(), fee) << price;
    }
}

TEST_F(TransferApplyScreenTest, UntilTheSettingsArriveTheConfirmButtonSaysSo) {
    // The handler blocks on the gate, so the settings reply stays out while the test types.
    sim::ReplyGate gate;
    sim->setHandler("searchSys", [&](const sim::RecordedRequest&) {
        gate.wait();
        return kSettings;
    });
    openApplication();
    // Waits until the request is out, so the screen is known to be waiting for its settings.
    ASSERT_TRUE(awaitRequests("searchSys", 1));
    type("900");
    EXPECT_FALSE(screen->btnConfirm()->isEnabled());
    EXPECT_EQ(screen->btnConfirm()->currentTitle(), base::localized("str_transfer_settings_loading"));
    EXPECT_EQ(screen->lbFee()->text(), "--") << "no fee without its settings";
    // The rate needs only the value, 900 / 1000 = 90.00 %, so it shows while the fee cannot.
    EXPECT_EQ(screen->lbDiscountRate()->text(), "90.00%");
    gate.open();
    awaitSettings();
    EXPECT_TRUE(screen->btnConfirm()->isEnabled());
    EXPECT_EQ(screen->btnConfirm()->currentTitle(), base::localized("str_confirm_transfer"));
    EXPECT_EQ(screen->lbFee()->text(), "5.00元");
}

TEST_F(TransferApplyScreenTest, AFailedSettingsReplyLetsTheButtonAskAgain) {
    // A refused settings reply turns the button into a retry that asks for the settings again
    // instead of selling.
    sim->setReply("searchSys", Json{{"statusCode", -1}, {"statusMessage", ""}});
    openApplication();
    ASSERT_TRUE(awaitRequests("searchSys", 1));
    ASSERT_TRUE(await([&] { return screen->btnConfirm()->isEnabled(); }));
    EXPECT_EQ(screen->btnConfirm()->currentTitle(), base::localized("str_transfer_settings_retry"));
    // The good reply is set before the tap, so the retry receives it.
    sim->setReply("searchSys", kSettings);
    tap(*screen->btnConfirm());
    ASSERT_TRUE(awaitRequests("searchSys", 2));
    awaitSettings();
    EXPECT_EQ(screen->btnConfirm()->currentTitle(), base::localized("str_confirm_transfer"));
    // The retry tap sent no sale.
    EXPECT_EQ(sim->requests("sellDebt").size(), 0u);
}

TEST_F(TransferApplyScreenTest, ADebtWithoutValueIsRefusedWithoutDividingByZero) {
    // An empty value string leaves the debt without a value, so the rate cannot be computed.
    openApplication("");
    awaitSettings();
    type("100");
    // "--" shows in place of a rate, and the tap is refused with a toast instead of dividing.
    EXPECT_EQ(screen->lbDiscountRate()->text(), "--");
    tap(*screen->btnConfirm());
    EXPECT_EQ(toastText(), base::localized("hint_transfer_debt_value_unknown"));
    EXPECT_EQ(sim->requests("sellDebt").size(), 0u);
}

TEST_F(TransferApplyScreenTest, TypingAndTheAgreementBoxDecideTheConfirmButton) {
    openApplication();
    awaitSettings();
    type("123456789012");
    // Twelve digits were typed: the field keeps the first 11 and shows a limit toast.
    EXPECT_EQ(screen->tfTransferPrice()->text(), "12345678901");
    EXPECT_EQ(toastText(), "最多输入11位");
    EXPECT_TRUE(screen->btnConfirm()->isEnabled());
    // Unticking the agreement disables the button even though a price is present.
    tap(*screen->btnProtocolCheck());
    EXPECT_FALSE(screen->btnConfirm()->isEnabled()) << "unticked, even with a price";
    // Cleared without type(), so the field stays empty when the box is ticked again.
    ui::InputDriver::clearText(*screen->tfTransferPrice());
    settle();
    tap(*screen->btnProtocolCheck());
    EXPECT_FALSE(screen->btnConfirm()->isEnabled()) << "ticked again with an empty field";
    type("900");
    EXPECT_TRUE(screen->btnConfirm()->isEnabled());

    // The agreement link opens a web page whose URL ends with this debt's id.
    tap(*screen->btnProtocol());
    auto page = webPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "债权转让协议");
    EXPECT_NE(page->url().find("debt/debtAgreementOut?"), std::string::npos) << page->url();
    EXPECT_TRUE(page->url().ends_with("loanInvestorId=7001")) << page->url();
}

// No sellDebt reply is set here, and the test expects the success alert.
TEST_F(TransferApplyScreenTest, ASaleConfirmedReturnsToTheOwnTransfersWhichAskTheirListAgain) {
    openApplication();
    awaitSettings();
    type("900");
    tap(*screen->btnConfirm());
    ASSERT_TRUE(awaitRequests("sellDebt", 1));
    ASSERT_TRUE(await([] { return !ui::AlertView::visibleAlerts().empty(); }));
    settle();
    auto alert = ui::AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->message(), base::localized("hint_transfer_success"));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    // The list's request count is taken before the alert button, so the reload it triggers is the
    // next one.
    const auto firstPages = sim->requests("searchMyDebtList").size();
    pressAlertButton(0);
    EXPECT_EQ(topOfStack(), myAttorn);
    ASSERT_TRUE(awaitRequests("searchMyDebtList", firstPages + 1));
    // The list is asked again from page 1.
    EXPECT_EQ(sim->lastRequest("searchMyDebtList")->params.value("pageno", Json()), Json(1));
}

// The confirm button waits for the sale's reply: a refusal lets it try
// again, and a second tap while the sale is out sends nothing.
TEST_F(TransferApplyScreenTest, TheConfirmButtonWaitsForTheSalesReply) {
    openApplication();
    awaitSettings();
    sim::ReplyGate gate;
    // Holds the sale's reply and then refuses it, so the test can act while the sale is out.
    sim->setHandler("sellDebt", [&](const sim::RecordedRequest&) {
        gate.wait();
        return Json{{"statusCode", -1}, {"statusMessage", ""}};
    });
    type("900");
    tap(*screen->btnConfirm());
    ASSERT_TRUE(awaitRequests("sellDebt", 1));
    // While the sale is out, the screen reports selling and the button stays disabled.
    EXPECT_TRUE(screen->isSelling());
    EXPECT_FALSE(screen->btnConfirm()->isEnabled());
    type("901"); // typing does not enable it either
    EXPECT_FALSE(screen->btnConfirm()->isEnabled());
    // Releases the refusal. The failure toast and the re-enabled button follow, and only one
    // request was ever sent.
    gate.open();
    ASSERT_TRUE(await([&] { return !screen->isSelling(); }));
    settle();
    EXPECT_EQ(toastText(), base::localized("hint_transfer_failed"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(screen->btnConfirm()->isEnabled());
    EXPECT_EQ(sim->requests("sellDebt").size(), 1u);
}

// The drawn keyboard owns its area: with a price typed, the confirm button
// lies under it, and no tap on a key or between keys reaches the button.
// The keys type into the price field.
TEST_F(TransferApplyScreenTest, TapsOnTheKeyboardNeverReachTheButtonUnderIt) {
    openApplication();
    awaitSettings();
    // Typed without type(), so the keyboard stays up over the button.
    ui::InputDriver::typeText(*screen->tfTransferPrice(), "900");
    settle();
    auto& keyboard = ui::Keyboard::shared();
    ASSERT_TRUE(keyboard.isVisible());
    ASSERT_TRUE(screen->btnConfirm()->isEnabled());
    const ui::Rect button = ui::ShownViews::onScreen(*screen->btnConfirm());
    // The test proves nothing unless the button lies under the keyboard, so this is asserted
    // first.
    ASSERT_TRUE(button.intersects(keyboard.frame())) << "the button lies under the keyboard";

    std::vector<ui::Point> taps;
    for (const auto& key : keyboard.keys()) taps.push_back(key.frame.center());
    const ui::Rect area = keyboard.frame();
    // Adds a grid of points every 5 units inside the keyboard's frame, starting 1 unit in, to the
    // key centres, so gaps between keys are tapped too.
    for (double y = area.minY() + 1; y < area.maxY(); y += 5)
        for (double x = area.minX() + 1; x < area.maxX(); x += 5) taps.push_back({x, y});
    for (const ui::Point& at : taps) {
        // A false from tapScreen for each point, with the screen still on top, is the check that
        // no tap reached the button.
        ASSERT_FALSE(ui::InputDriver::tapScreen(at)) << "a tap at " << at.x << ", " << at.y;
        ASSERT_EQ(topOfStack(), screen);
    }
    settle();
    EXPECT_TRUE(sim->requests("sellDebt").empty()) << "no sale was sent";
    // value_or handles the case where no toast is shown at all.
    EXPECT_NE(toastText().value_or(""), base::localized("hint_transfer_failed"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // The pad of a decimal field: the digits, the point and delete type.
    std::vector<std::string> texts;
    for (const auto& key : keyboard.keys()) texts.push_back(key.text);
    // The delete key is the one with empty text.
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", ""}));
    ui::InputDriver::clearText(*screen->tfTransferPrice());
    auto press = [&](const std::string& text) {
        for (const auto& key : keyboard.keys())
            if (key.text == text) ui::InputDriver::tapScreen(key.frame.center());
    };
    // "8", "0", "0" type 800, the empty key deletes to 80, then "0", "." and "5" give 800.5, which
    // is 80.05 % of 1000.00.
    for (const char* text : {"8", "0", "0", "", "0", ".", "5"}) press(text);
    EXPECT_EQ(screen->tfTransferPrice()->text(), "800.5");
    EXPECT_EQ(screen->lbDiscountRate()->text(), "80.05%") << "typing on the pad is typing";
}

TEST_F(TransferApplyScreenTest, ADebtTheUserModelDoesNotHoldLeavesTheEmptyView) {
    // Opens the screen straight from its storyboard with a debt id the user model does not hold.
    auto apply = open<QVTransferApplyController>("account", "transfer_apply",
                                                 [](QVTransferApplyController& s) { s.setDebtId(424242); });
    // The empty view is attached, and typing still leaves the button disabled.
    ASSERT_TRUE(apply->emptyView());
    EXPECT_TRUE(apply->emptyView()->superview());
    ui::InputDriver::typeText(*apply->tfTransferPrice(), "100");
    settle();
    EXPECT_FALSE(apply->btnConfirm()->isEnabled());
}

} // namespace

namespace {

// A sale left while its answer is slow, and a second one sent from a new
// screen, for another debt or for the same one: the first one's answer,
// coming while the second's is on its way, is not shown on the second's
// screen, which shows its own when it comes.
TEST_F(TransferApplyScreenTest, EachSalesScreenShowsOnlyItsOwnSalesOutcome) {
    // Runs two rounds: the second sale is for row 1, another debt, or for row 0, the same debt.
    struct Case {
        const char* name;
        std::size_t secondRow; // the debt of the second sale, in the list
    };
    for (const Case c : {Case{"another debt", 1}, Case{"the same debt", 0}}) {
        SCOPED_TRACE(c.name);
        openApplication();
        awaitSettings();
        const std::int32_t first = *screen->debtId();
        const auto sales = sim->requests("sellDebt").size();
        auto firstGate = std::make_shared<sim::ReplyGate>();
        auto secondGate = std::make_shared<sim::ReplyGate>();
        // The handler captures by value, so the gates and the counter are shared through
        // shared_ptr. The counter is atomic because both the handler and the test read it.
        const auto calls = std::make_shared<std::atomic<int>>(0);
        sim->setHandler("sellDebt", [=](const sim::RecordedRequest&) {
            // The first call is held and then succeeds; every later call is held and then fails.
            if ((*calls)++ == 0) {
                firstGate->wait();
                return Json{{"statusCode", 0}, {"statusMessage", ""}};
            }
            secondGate->wait();
            return Json{{"statusCode", -1}, {"statusMessage", ""}};
        });
        type("900");
        tap(*screen->btnConfirm());
        ASSERT_TRUE(awaitRequests("sellDebt", sales + 1));
        // Held by its handler before the second sale can reach one.
        ASSERT_TRUE(await([&] { return *calls == 1; }));
        // Leaves the first screen while its sale is still out, and drops the test's reference to
        // it.
        myAttorn->navigationController()->popViewController(true);
        settle();
        screen.reset();

        myAttorn->tableView()->layoutIfNeeded();
        auto row =
            std::dynamic_pointer_cast<QVMyAttornCanTransferCell>(myAttorn->tableView()->cellForRow({0, c.secondRow}));
        ASSERT_TRUE(row);
        tap(*row->btnTransfer());
        screen = std::dynamic_pointer_cast<QVTransferApplyController>(topOfStack());
        ASSERT_TRUE(screen && screen->debtId());
        // The second screen's debt equals the first one's only in the same-debt round.
        EXPECT_EQ(*screen->debtId() == first, c.secondRow == 0);
        char price[32];
        // Prices the second sale at 90 % of the can-transfer amount, to the cent: 1000.00 gives
        // 900.00, inside the 80 % to 99.5 % bounds.
        std::snprintf(price, sizeof price, "%.2f", std::stod(screen->lbCanTrasnferAmount()->text()) * 0.9);
        type(price);
        ASSERT_TRUE(screen->btnConfirm()->isEnabled());
        tap(*screen->btnConfirm());
        ASSERT_TRUE(awaitRequests("sellDebt", sales + 2));

        // Counted from before the gate opens, so the first sale's result notice is seen when it is
        // posted.
        trade_test::NoticeCount sold(QVNotificationName::debt_transfer_result);
        firstGate->open();
        ASSERT_TRUE(await([&] { return sold.count() == 1; }));
        settle();
        // Once the first sale's success is posted, the second screen shows neither an alert nor a
        // toast and is still selling.
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty()) << "the first sale's success is not the second's";
        EXPECT_NE(toastText(), base::localized("hint_transfer_failed"));
        EXPECT_TRUE(screen->isSelling());
        EXPECT_FALSE(screen->btnConfirm()->isEnabled());

        secondGate->open();
        ASSERT_TRUE(await([&] { return !screen->isSelling(); }));
        settle();
        EXPECT_EQ(toastText(), base::localized("hint_transfer_failed"));
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        EXPECT_TRUE(screen->btnConfirm()->isEnabled());
        // The second recorded sale carried this screen's debt id.
        EXPECT_EQ(sim->requests("sellDebt")[sales + 1].params.value("debtid", 0), *screen->debtId());
        // Clears the handler and returns to the root, so the next round starts from a fresh list.
        sim->setHandler("sellDebt", nullptr);
        rootNavigation()->popToRootViewController(false);
        settle();
        screen.reset();
        myAttorn.reset();
    }
}

} // namespace
