#include "screens/invest/QVInvestDetailController.h"
#include "screens/invest/QVInvestStyle.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/invest/QVInvestRecordCell.h"
#include "screens/invest/QVProjectDetailCell.h"
#include "screens/invest/QVProjectInstructionController.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "tests/support/models/ModelStack.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/ViewInspector.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/IQVInvestConfirmScreen.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/share/QVShareView.h"
#include "tests/support/LogCapture.h"
#include "tests/screens/invest/InvestScreenTest.h"

#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

std::string countdownText(std::int64_t seconds) {
    return QVTextUtils::format(base::localized("fmt_time_countdown"), seconds);
}

// The confirmation screen as the detail hands over to it.
class ConfirmStandIn : public ui::ViewController, public IQVInvestConfirmScreen {
public:
    void setLoanId(std::int32_t id) override { loanId = id; }
    void setInvestAmount(std::int64_t cents) override { amountCents = cents; }
    void setPushFrom(std::int64_t from) override { pushFrom = from; }
    std::int32_t loanId = 0;
    std::int64_t amountCents = -1;
    std::optional<std::int64_t> pushFrom;
};

class ProductDetailScreenTest : public InvestScreenTest {
protected:
    void SetUp() override {
        InvestScreenTest::SetUp();
        awaitHomeLists();
        // Each loan's detail as served; the server thread reads it.
        sim->setHandler("searchLoanDetail", [served = served](const ::sim::RecordedRequest& request) {
            const auto loanId = static_cast<std::int32_t>(paramOf(request.params, "loanid", 0));
            std::lock_guard<std::mutex> lock(served->mutex);
            const auto found = served->replies.find(loanId);
            return found != served->replies.end() ? found->second : detailReply(loanId);
        });
    }
    void registerScenes() override {
        InvestScreenTest::registerScenes();
        ui::Storyboard::registerViewController("invest", kInvestConfirm,
                                               [] { return std::make_shared<ConfirmStandIn>(); });
    }

    // A loan detail reply: the demo's loan 1000 with these fields changed.
    static Json detailReply(std::int32_t loanId, const Json& changes = Json::object()) {
        Json reply = {{"statusCode", 0},        {"loanid", loanId},           {"title", "安心盈 A001"},
                      {"progress", 15.5},       {"interest", 8.5},            {"term", "3个月"},
                      {"status", 300},          {"beginamount", 100},         {"classify", 0},
                      {"borrowid", 20031},      {"amount", "500000.00元"},    {"subjectamount", "1000.00元"},
                      {"increaseamount", 100},  {"limitmoney", 0},            {"countdownName", "距募集结束"},
                      {"countdownNumber", 0},   {"salesRate", 0.5},           {"repaytype", "按月付息，到期还本"}};
        for (const auto& [key, value] : changes.items()) reply[key] = value;
        return reply;
    }
    void serveDetail(std::int32_t loanId, const Json& changes = Json::object()) {
        serve(loanId, detailReply(loanId, changes));
    }
    void serve(std::int32_t loanId, Json reply) {
        std::lock_guard<std::mutex> lock(served->mutex);
        served->replies[loanId] = std::move(reply);
    }
    struct Served {
        std::mutex mutex;
        std::map<std::int32_t, Json> replies;
    };
    std::shared_ptr<Served> served = std::make_shared<Served>();

    // Opens the detail of `loanId` as the home page does and waits for its
    // figures.
    std::shared_ptr<QVInvestDetailController> open(std::int32_t loanId, std::int64_t pushFrom = 0) {
        auto screen = std::dynamic_pointer_cast<QVInvestDetailController>(
            QVStoryboardLoader::loadViewController(QVStoryboardLoader::investDetail));
        if (!screen) return nullptr;
        screen->setLoanId(loanId);
        screen->setPushFrom(pushFrom);
        rootNavigation()->pushViewController(screen, false);
        settle();
        await([&] {
            auto loan = investModel->getLoanInfo(loanId);
            return loan && loan->hasDetail() && screen->navigationItem().title() == loan->baseInfo()->title;
        });
        settle();
        return screen;
    }

    void typeAndInvest(QVInvestDetailController& screen, const std::string& amount) {
        screen.tfInvestAmount()->setText(amount);
        ASSERT_TRUE(ui::InputDriver::tap(*screen.btnInvest()));
        settle();
    }
    std::shared_ptr<ui::ViewController> topOfStack() { return rootNavigation()->topViewController(); }
    std::size_t detailQueries() { return sim->requests("searchLoanDetail").size(); }
};

// The header is filled from the cached detail: at once when it is complete
// (no query), after the reply otherwise; a reply for another loan changes
// nothing.
TEST_F(ProductDetailScreenTest, TheHeaderComesFromTheCachedDetail) {
    serveDetail(1000, {{"limitmoney", 200000}, {"subjectamount", "422500.00元"}});
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    EXPECT_EQ(detailQueries(), 1u);
    EXPECT_EQ(screen->navigationItem().title(), "安心盈 A001");
    EXPECT_EQ(screen->lbInterest()->text(), "8.00");
    EXPECT_EQ(screen->lbRatio()->text(), "+0.50%");
    EXPECT_EQ(screen->lbCanInvestAmount()->text(), "422,500.00元");
    EXPECT_EQ(screen->lbTipCountdown()->text(), "距募集结束:");
    EXPECT_TRUE(screen->btnInvest()->isEnabled());
    EXPECT_EQ(screen->btnInvest()->titleForState(ui::controlStateNormal), base::localized("str_investing"));
    EXPECT_EQ(screen->tfInvestAmount()->placeholder(),
              QVLocalizedFormat::localized("fmt_start_amount_increase_amount", 100, 100));
    EXPECT_EQ(screen->startAmount()->text(),
              QVLocalizedFormat::localized("fmt_loan_detail_hint_Limit", 100, 100, 200000.0));
    EXPECT_TRUE(screen->ivNovice()->isHidden());
    EXPECT_TRUE(screen->redEnvelopeLable()->isHidden());
    EXPECT_EQ(screen->redEnvelopeLable()->layer().borderColor(), QVInvestStyle::rateRed);
    EXPECT_EQ(screen->redEnvelopeLable()->layer().borderWidth(), 0.5);
    EXPECT_EQ(screen->redEnvelopeLable()->layer().cornerRadius(), 2);

    // A reply for another loan leaves this one's figures.
    serveDetail(1001, {{"title", "稳健宝 B017"}, {"interest", 9.0}});
    investModel->queryInvestDetail(1001);
    ASSERT_TRUE(await([&] { auto loan = investModel->getLoanInfo(1001); return loan && loan->hasDetail(); }));
    settle();
    EXPECT_EQ(screen->navigationItem().title(), "安心盈 A001");

    // Opened again, the complete detail shows at once and nothing is asked.
    rootNavigation()->popViewController(false);
    settle();
    auto again = open(1000);
    EXPECT_EQ(detailQueries(), 2u);
    EXPECT_EQ(again->lbInterest()->text(), "8.00");
}

// The project details, the segment shown first: one row a field with its
// name and the loan's value; amounts from 10000 on in ten thousands.
TEST_F(ProductDetailScreenTest, TheProjectDetailsRowByRow) {
    serveDetail(1000, {{"amount", "500000.00元"},         {"repayNumber", "每月15日"},
                       {"interestStartTime", "2016-11-01"}, {"interestEndTime", "2017-02-01"},
                       {"raiseStartTime", "2016-10-20 10:00:00"}, {"raiseEndTime", "2016-10-31 10:00:00"},
                       {"debtClosedDays", "30天"}});
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    const std::vector<std::pair<const char*, std::string>> fields = {
        {"str_expected_annual_interest", "8.50%"},
        {"str_term_investment", "3个月"},
        {"str_repayment_way", "按月付息，到期还本"},
        {"str_financing_amount", QVLocalizedFormat::localized("fmt_reward_amount2", 50.0)},
        {"str_min_investment", QVLocalizedFormat::localized("fmt_reward_amount", 100.0)},
        {"str_value_date", "2016-11-01"},
        {"str_cease_date", "2017-02-01"},
        {"str_repayment_receiving_date", "每月15日"},
        {"str_raise_date", "2016-10-20 10:00:00 ~ 2016-10-31 10:00:00"},
        {"str_trasfer_property", "30天"},
    };
    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfRows(0), fields.size());
    for (std::size_t row = 0; row < fields.size(); ++row) {
        SCOPED_TRACE(fields[row].first);
        table.scrollToRow({0, row}, ui::TableView::ScrollPosition::middle, false);
        settle();
        auto cell = std::dynamic_pointer_cast<QVProjectDetailCell>(table.cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->lbTypeName()->text(), base::localized(fields[row].first));
        EXPECT_EQ(cell->lbValue()->text(), fields[row].second);
        EXPECT_EQ(ui::ViewInspector::cutTexts(*cell), std::vector<std::string>{}) << "every value shows whole";
    }
}

// The red-envelope label and the novice mark, by the loan's values; the
// button by its status.
TEST_F(ProductDetailScreenTest, MarksAndButtonByTheLoan) {
    struct Case {
        std::int32_t loanId;
        int classify;
        std::int64_t redTypes;
        int status;
        std::optional<std::string> label; // none: hidden
        bool shifted;
        bool enabled;
        const char* titleKey;
        double progress;
        std::string progressText;
    };
    // A progress of exactly 100 closes the loan whatever its status says.
    const std::vector<Case> cases = {
        {1000, 1, 3, 301, "红包", false, false, "str_invest_preparing", 99.6, "99.6%"},
        {1001, 0, 2, 300, "加息劵", true, true, "str_investing", 10, "10.0%"},
        {1002, 0, 1, 600, "代金劵", true, false, "str_invest_done", 100, "100%"},
        {1004, 0, 4, 600, "体验金", true, false, "str_invest_end", 10, "10.0%"},
        {1003, 1, 0, 300, std::nullopt, false, true, "str_investing", 10, "10.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loanId);
        // The server names the kinds by way: 0 cash coupon, 1 interest coupon, 2 trial money.
        std::string ways = "";
        for (int way : {0, 1, 2})
            if (c.redTypes & (1 << way)) ways += (ways.empty() ? "" : ",") + std::to_string(way);
        serveDetail(c.loanId, {{"classify", c.classify}, {"isWay", ways}, {"status", c.status},
                               {"progress", c.progress}});
        auto screen = open(c.loanId);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->ivNovice()->isHidden(), c.classify != 1);
        EXPECT_EQ(screen->redEnvelopeLable()->isHidden(), !c.label);
        if (c.label) {
            EXPECT_EQ(screen->redEnvelopeLable()->text(), *c.label);
            EXPECT_EQ(screen->redEnvelopeLable()->transform().tx, c.shifted ? -55 : 0);
        }
        EXPECT_EQ(screen->btnInvest()->isEnabled(), c.enabled);
        EXPECT_EQ(screen->btnInvest()->currentTitle(), base::localized(c.titleKey));
        EXPECT_EQ(screen->btnInvest()->backgroundColor(),
                  c.enabled ? QVInvestStyle::selectedRed : QVInvestStyle::disabledGrey)
            << "a button that cannot be pressed is grey";
        EXPECT_EQ(screen->lbProgress()->text(), c.progressText);
        rootNavigation()->popViewController(false);
        settle();
    }
}

// At the end of the countdown a preparing loan opens and an open one
// closes at once, and the detail is asked again; a deadline already past
// starts no countdown.
TEST_F(ProductDetailScreenTest, TheCountdownEndsInTheNextStatus) {
    struct Case {
        std::int32_t loanId;
        int status;
        bool enabled;
        const char* titleKey;
    };
    for (const Case& c : std::vector<Case>{{1000, 301, true, "str_investing"}, {1001, 300, false, "str_invest_done"}}) {
        SCOPED_TRACE(c.status);
        serveDetail(c.loanId, {{"status", c.status}, {"countdownNumber", 2700}});
        auto screen = open(c.loanId);
        ASSERT_TRUE(screen);
        const std::size_t asked = detailQueries();
        advance(1);
        EXPECT_EQ(screen->lbCountdown()->text(), countdownText(1));
        advance(1);
        EXPECT_EQ(screen->lbCountdown()->text(), countdownText(0));
        EXPECT_EQ(detailQueries(), asked);
        // The reply to the query made at the end keeps the new status.
        serveDetail(c.loanId, {{"status", c.status == 301 ? 300 : 500}});
        advance(1);
        EXPECT_EQ(screen->btnInvest()->isEnabled(), c.enabled);
        EXPECT_EQ(screen->btnInvest()->currentTitle(), base::localized(c.titleKey));
        EXPECT_TRUE(awaitRequests("searchLoanDetail", asked + 1));
        settle();
        // The chain has ended: nothing more is asked.
        advance(3);
        rootNavigation()->popViewController(false);
        settle();
        investModel->queryInvestDetail(c.loanId);
        ASSERT_TRUE(awaitRequests("searchLoanDetail", asked + 2));
        EXPECT_EQ(detailQueries(), asked + 2);
        settle();
    }

    serveDetail(1002, {{"countdownNumber", -5000}});
    auto screen = open(1002);
    ASSERT_TRUE(screen);
    const std::size_t asked = detailQueries();
    advance(5);
    EXPECT_EQ(screen->lbCountdown()->text(), "");
    investModel->queryInvestDetail(1003);
    ASSERT_TRUE(awaitRequests("searchLoanDetail", asked + 1));
    EXPECT_TRUE(noMoreRequests("searchLoanDetail", asked + 1));
    EXPECT_EQ(detailQueries(), asked + 1);
}

// A fresh detail while a countdown runs takes its place: one tick a
// second, one end, one query at the end.
TEST_F(ProductDetailScreenTest, AFreshDetailReplacesTheRunningCountdown) {
    serveDetail(1000, {{"status", 301}, {"countdownNumber", 2700}});
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    advance(1);
    // The same loan asked by another screen: its countdown now ends 2.7 s
    // from here.
    const double first = investModel->getLoanInfo(1000)->deadline;
    investModel->queryInvestDetail(1000);
    ASSERT_TRUE(await([&] { return investModel->getLoanInfo(1000)->deadline > first; }));
    settle();
    const std::size_t asked = detailQueries();
    serveDetail(1000, {{"status", 300}});
    advance(1);
    advance(1); // the first deadline has passed
    // A query made now reaches the server after one the countdown made.
    investModel->queryInvestDetail(1001);
    ASSERT_TRUE(awaitRequests("searchLoanDetail", asked + 1));
    EXPECT_EQ(detailQueries(), asked + 1);
    EXPECT_FALSE(screen->btnInvest()->isEnabled());
    advance(1);
    EXPECT_TRUE(screen->btnInvest()->isEnabled());
    ASSERT_TRUE(awaitRequests("searchLoanDetail", asked + 2));
    investModel->queryInvestDetail(1001);
    ASSERT_TRUE(awaitRequests("searchLoanDetail", asked + 3));
    EXPECT_EQ(detailQueries(), asked + 3);
}

// A loan the model does not hold, whose detail does not come, shows an
// empty screen that still works: nothing is read from a missing record.
TEST_F(ProductDetailScreenTest, ALoanThatIsNotHeldShowsNothing) {
    serve(9999, {{"statusCode", 1}, {"statusMessage", "项目不存在"}});
    auto screen = std::dynamic_pointer_cast<QVInvestDetailController>(
        QVStoryboardLoader::loadViewController(QVStoryboardLoader::investDetail));
    ASSERT_TRUE(screen);
    screen->setLoanId(9999);
    PostRecorder details{std::string(QVNotificationName::invest_detail_result)};
    rootNavigation()->pushViewController(screen, false);
    settle();
    ASSERT_TRUE(awaitRequests("searchLoanDetail", 1));
    // Another loan's detail comes too, whichever answer comes first.
    investModel->queryInvestDetail(1001);
    ASSERT_TRUE(await([&] { return details.count() == 2; }));
    settle();
    EXPECT_FALSE(investModel->getLoanInfo(9999));
    EXPECT_EQ(screen->lbInterest()->text(), "");
    for (const auto& segment : {screen->btnProjectDetail(), screen->btnProjectInstruction(), screen->btnInvestRecords()}) {
        ASSERT_TRUE(ui::InputDriver::tap(*segment));
        settle();
        EXPECT_GE(screen->tableView()->numberOfRows(0), 1u);
    }
    // Without its detail the amount cannot be checked: the button asks for
    // it, and says why it cannot go on.
    login();
    const auto asked = sim->requestCount("searchLoanDetail");
    typeAndInvest(*screen, "100");
    ASSERT_TRUE(awaitRequests("searchLoanDetail", asked + 1));
    ASSERT_TRUE(await([&] { return toastText() == "项目不存在"; }));
    EXPECT_EQ(rootNavigation()->topViewController(), screen);
}

// The detail holds the loan it shows: a list refresh that drops it from the
// cache leaves the header as it was, and the amount is still checked against
// it.
TEST_F(ProductDetailScreenTest, AnOpenDetailKeepsItsLoanWhenAListRefreshDropsIt) {
    login();
    serveDetail(1000, {{"limitmoney", 500}});
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    const std::string rate = screen->lbInterest()->text();
    ASSERT_NE(rate, "");
    sim->setReply("searchInvestList", Json{{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", 1},
                                          {"investList", {{{"loanid", 2000}, {"title", "L2000"}}}}});
    investModel->queryRecommendedList();
    investModel->queryInvestList(0);
    ASSERT_TRUE(await([&] { return !investModel->getLoanInfo(1000); }));
    settle();
    EXPECT_EQ(screen->lbInterest()->text(), rate);
    typeAndInvest(*screen, "600");
    EXPECT_EQ(toastText(), QVLocalizedFormat::localized("hint_exceed_invest_max_limit", 500.0));
    typeAndInvest(*screen, "100");
    auto confirm = std::dynamic_pointer_cast<ConfirmStandIn>(topOfStack());
    ASSERT_TRUE(confirm) << toastText().value_or("");
    EXPECT_EQ(confirm->loanId, 1000);
    EXPECT_EQ(confirm->amountCents, 10000);
}

// A row given a new field, or no field, shows no value of the one before.
TEST_F(ProductDetailScreenTest, AFieldRowGivenNoValueShowsNone) {
    auto loan = std::make_shared<LoanDetail>();
    loan->repayType = "按月付息，到期还本";
    QVProjectDetailCell cell;
    cell.setType(2);
    cell.updateProjectDetail(loan);
    ASSERT_EQ(cell.lbValue()->text(), "按月付息，到期还本");
    cell.setType(3);
    EXPECT_EQ(cell.lbValue()->text(), "");
    cell.setType(2);
    cell.updateProjectDetail(loan);
    cell.setType(99);
    EXPECT_EQ(cell.lbTypeName()->text(), "");
    EXPECT_EQ(cell.lbValue()->text(), "");
    cell.updateProjectDetail(loan);
    EXPECT_EQ(cell.lbValue()->text(), "");
}

// The amount is checked here, in whole cents against the loan's figures,
// before anything goes to the server: each failure shows its own hint and
// keeps the text; a passing amount goes to the confirmation in cents.
TEST_F(ProductDetailScreenTest, TheLocalInvestmentChecks) {
    login();
    // Open 1000.00, from 100 in steps of 100, at most 500 a person; loan
    // 1001 has only 50.00 left, below its minimum; 1002 is for novices,
    // 1003 the user's own.
    serveDetail(1000, {{"limitmoney", 500}});
    ASSERT_TRUE(open(1000));
    rootNavigation()->popViewController(false);
    serveDetail(1001, {{"subjectamount", "50.00元"}});
    ASSERT_TRUE(open(1001));
    rootNavigation()->popViewController(false);
    serveDetail(1002, {{"classify", 1}});
    ASSERT_TRUE(open(1002));
    rootNavigation()->popViewController(false);
    serveDetail(1003, {{"borrowid", 10001}});
    ASSERT_TRUE(open(1003));
    rootNavigation()->popViewController(false);
    settle();

    const std::string tooMuch = base::localized("hint_invest_amount_large_than_subject_amount");
    const std::string offStep = QVLocalizedFormat::localized("fmt_start_amount_increase_amount", 100, 100);
    struct Case {
        std::int32_t loanId;
        std::string amount;
        std::string toast;
    };
    const std::vector<Case> cases = {
        {1000, "", base::localized("hint_input_invest_amount")},
        {1000, "12.5", base::localized("hint_input_invalid_amount")},
        {1000, "1e3", base::localized("hint_input_invalid_amount")},
        {1000, "0", base::localized("hint_invest_amount_cannot_be_zero")},
        {1000, "-5", base::localized("hint_invest_amount_cannot_be_zero")},
        {1000, "50", offStep},
        {1000, "150", offStep},
        {1000, "600", QVLocalizedFormat::localized("hint_exceed_invest_max_limit", 500.0)},
        {1000, "1100", tooMuch},
        {1000, "92233720368547758", tooMuch},
        {1000, "9223372036854775808", tooMuch},
        {1000, "99999999999999999999999999999999", tooMuch},
        // Leading zeros and the input method's wide blanks do not make an
        // amount out of range: the value is what the digits say.
        {1000, "00000000000000000000000000", base::localized("hint_invest_amount_cannot_be_zero")},
        {1000, "00000000000000000000000150", offStep},
        {1000, "\u3000150\u3000", offStep},
        {1001, "40", base::localized("hint_input_equal_availible_amount")},
        {1001, "99999999999999999999999", base::localized("hint_input_equal_availible_amount")},
        {1002, "100", base::localized("hint_cannot_buy_tiro_loan")},
        {1003, "100", base::localized("hint_cannot_buy_self_loan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loanId) + " '" + c.amount + "'");
        auto screen = open(c.loanId);
        ASSERT_TRUE(screen);
        ui::Toast::hideCurrent();
        typeAndInvest(*screen, c.amount);
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(screen->tfInvestAmount()->text(), c.amount);
        EXPECT_EQ(topOfStack(), screen);
        rootNavigation()->popViewController(false);
        settle();
    }

    // What passes goes on in cents, the field emptied; the opening mark is
    // passed on only from the own investments.
    for (std::int64_t from : {0, 1}) {
        SCOPED_TRACE(from);
        for (const char* amount : {"300", "50"}) {
            const std::int32_t loanId = std::string(amount) == "50" ? 1001 : 1000;
            auto screen = open(loanId, from);
            typeAndInvest(*screen, amount);
            auto confirm = std::dynamic_pointer_cast<ConfirmStandIn>(topOfStack());
            ASSERT_TRUE(confirm);
            EXPECT_EQ(confirm->loanId, loanId);
            EXPECT_EQ(confirm->amountCents, std::stoll(amount) * 100);
            EXPECT_EQ(confirm->pushFrom, from == 1 ? std::optional<std::int64_t>(1) : std::nullopt);
            EXPECT_EQ(screen->tfInvestAmount()->text(), "");
            rootNavigation()->popToRootViewController(false);
            settle();
        }
    }
}

// Logged out, the invest button and the instruction rows open the login
// flow; logged in without a real name, the authentication screen; with
// both, an instruction row opens its text.
TEST_F(ProductDetailScreenTest, LoginAndAuthenticationGates) {
    serveDetail(1000);
    auto tapInstructionRow = [&](QVInvestDetailController& screen, std::size_t row) {
        ASSERT_TRUE(ui::InputDriver::tap(*screen.btnProjectInstruction()));
        settle();
        EXPECT_EQ(screen.segmentType(), 1);
        ASSERT_TRUE(ui::ScrollDriver::tapRow(*screen.tableView(), {0, row}));
        settle();
    };
    auto dismiss = [&] {
        rootNavigation()->dismissViewController(false);
        settle();
    };

    auto screen = open(1000);
    ASSERT_TRUE(screen);
    typeAndInvest(*screen, "100");
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
    EXPECT_FALSE(toastText());
    dismiss();
    tapInstructionRow(*screen, 0);
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
    EXPECT_EQ(screen->selectedProjectInstructionType(), 0);
    EXPECT_EQ(topOfStack(), screen);
    dismiss();

    login(false);
    typeAndInvest(*screen, "100");
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"authentication"}));
    dismiss();
    tapInstructionRow(*screen, 1);
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"authentication"}));
    EXPECT_EQ(screen->selectedProjectInstructionType(), 0);
    dismiss();

    userModel->logout();
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 1u) << "the logout took the app back to the tab shell";
    login(true);
    screen = open(1000);
    ASSERT_TRUE(screen);
    tapInstructionRow(*screen, 2);
    EXPECT_TRUE(presentedScenes().empty());
    auto instruction = std::dynamic_pointer_cast<QVProjectInstructionController>(topOfStack());
    ASSERT_TRUE(instruction);
    EXPECT_EQ(instruction->loanId(), 1000);
    EXPECT_EQ(instruction->type(), 3);
}

// While the amount is typed the screen moves up over the keyboard with the
// amount hint above the field; a tap on the hint puts everything back.
TEST_F(ProductDetailScreenTest, TheKeyboardMovesTheScreenAndShowsTheHint) {
    serveDetail(1000);
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hintView()->isHidden());
    ASSERT_TRUE(ui::InputDriver::typeText(*screen->tfInvestAmount(), "200"));
    settle();
    EXPECT_FALSE(screen->hintView()->isHidden());
    EXPECT_TRUE(rootNavigation()->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(screen->view()->transform().ty, -ui::Keyboard::height);
    EXPECT_EQ(screen->startAmount()->text(), QVLocalizedFormat::localized("fmt_loan_detail_hint_not_Limit", 100, 100));

    ASSERT_TRUE(ui::InputDriver::tap(*screen->hintView()));
    settle();
    EXPECT_TRUE(screen->hintView()->isHidden());
    EXPECT_FALSE(rootNavigation()->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(screen->view()->transform().ty, 0);
    EXPECT_EQ(screen->tfInvestAmount()->text(), "200");
}

// Each segment has its own place: the instructions open at their top after
// the details were scrolled, and the details come back where they were.
TEST_F(ProductDetailScreenTest, EachSegmentKeepsItsOwnScrollPosition) {
    serveDetail(1000);
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();
    ui::ScrollDriver::scrollBy(table, {0, 200});
    settle();
    const double detailsAt = table.contentOffset().y;
    ASSERT_GT(detailsAt, table.minimumOffset().y);
    for (const auto& segment : {screen->btnProjectInstruction(), screen->btnInvestRecords()}) {
        ASSERT_TRUE(ui::InputDriver::tap(*segment));
        settle();
        EXPECT_EQ(table.contentOffset().y, table.minimumOffset().y);
    }
    ASSERT_TRUE(ui::InputDriver::tap(*screen->btnProjectDetail()));
    settle();
    EXPECT_EQ(table.contentOffset().y, detailsAt);
}

// A refused amount ends the editing with a toast: the screen goes back to
// its place under the bar, whole on screen.
TEST_F(ProductDetailScreenTest, AToastWhileEditingLeavesTheScreenInItsPlace) {
    login(true);
    serveDetail(1000);
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    const ui::Rect before = screen->view()->frame();
    ASSERT_TRUE(ui::InputDriver::typeText(*screen->tfInvestAmount(), "1"));
    settle();
    ASSERT_TRUE(ui::InputDriver::tap(*screen->btnInvest()));
    settle();
    EXPECT_TRUE(toastText().has_value());
    advance(1);
    settle();
    EXPECT_FALSE(rootNavigation()->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(screen->view()->transform().ty, 0);
    EXPECT_EQ(screen->view()->frame(), before);
    EXPECT_EQ(screen->view()->presentation().center.y, before.midY());
    const ui::Rect button = screen->btnInvest()->convertRectTo(screen->btnInvest()->bounds(), nullptr);
    EXPECT_LE(button.maxY(), ui::Screen::main().bounds().size.height);
}

// The share button asks the product's share text and opens the share
// panel with the loan in the link; a failed answer says so.
TEST_F(ProductDetailScreenTest, SharingTheProduct) {
    serveDetail(1000);
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    auto shareItem = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(shareItem);

    sim->queueReply("getInviteCode", {{"statusCode", 1}, {"statusMessage", "系统繁忙"}});
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*shareItem));
    ASSERT_TRUE(await([&] { return toastText().has_value(); }));
    EXPECT_EQ(toastText(), base::localized("hint_share_error"));
    ui::Toast::hideCurrent();

    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*shareItem));
    std::shared_ptr<QVShareView> panel;
    ASSERT_TRUE(await([&] {
        for (const auto& view : window->subviews())
            if ((panel = std::dynamic_pointer_cast<QVShareView>(view))) return true;
        return false;
    }));
    EXPECT_EQ(panel->shareUrl(), sim->baseUrl() + "static/invite.html?code=DEMO100011000");
    EXPECT_EQ(panel->title(), "安心盈 A001");
    EXPECT_EQ(panel->content(), "注册即送50元红包，好友投资你也有奖励！");
    EXPECT_EQ(panel->iconUrl(), sim->baseUrl() + "static/share/invite.png");
    EXPECT_EQ(panel->shareId(), "1000");
    EXPECT_EQ(panel->shareManagerType(), 1);
}

// An invitation asked elsewhere (refused here: nobody is logged in) is not
// this screen's share: its answer opens no share panel and says nothing
// here; the screen's own share does.
TEST_F(ProductDetailScreenTest, AnInvitationAskedElsewhereOpensNoSharePanel) {
    serveDetail(1000);
    auto screen = open(1000);
    ASSERT_TRUE(screen);
    const auto panelShown = [&] {
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<QVShareView>(view)) return true;
        return false;
    };
    std::size_t answers = 0;
    auto listener = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(listener, std::string(QVNotificationName::invite_code),
                                                          [&](const base::Notification&) { ++answers; });
    userModel->queryShareInviteCode();
    ASSERT_TRUE(await([&] { return answers == 1; }));
    settle();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(toastText());

    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*screen->navigationItem().rightBarButtonItem()));
    ASSERT_TRUE(await(panelShown));
    ASSERT_FALSE(sim->requests("getInviteCode").empty());
    EXPECT_EQ(sim->requests("getInviteCode").back().params.value("type", 0), 2);
    base::NotificationCenter::defaultCenter().removeObserver(listener.get());
}

// The records segment shows its title row until the first page comes, then
// the records with a loading row that asks the next page while there are
// more.
TEST_F(ProductDetailScreenTest, InvestmentRecordsPageOnTheLoadingRow) {
    serveDetail(1011);
    auto screen = open(1011);
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();
    EXPECT_EQ(table.numberOfRows(0), 10u);
    ASSERT_TRUE(ui::InputDriver::tap(*screen->btnInvestRecords()));
    EXPECT_EQ(table.numberOfRows(0), 1u);
    ASSERT_TRUE(await([&] { return table.numberOfRows(0) == 12u; })); // title, 10 records, loading
    settle();
    auto first = std::dynamic_pointer_cast<QVInvestRecordCell>(table.cellForRow({0, 1}));
    ASSERT_TRUE(first);
    EXPECT_NE(first->lbName()->text().find('*'), std::string::npos);
    for (int guard = 0; guard < 10 && investModel->getInvestRecords(1011)->hasMore; ++guard) {
        const std::size_t held = investModel->getInvestRecords(1011)->records.size();
        ui::ScrollDriver::scrollBy(table, {0, table.contentSize().height});
        settle();
        await([&] { return investModel->getInvestRecords(1011)->records.size() > held; });
        settle();
    }
    const auto records = investModel->getInvestRecords(1011);
    EXPECT_FALSE(records->hasMore);
    EXPECT_EQ(table.numberOfRows(0), 1 + records->records.size());
    EXPECT_EQ(sim->requests("searchInvestListByLoanid").size(), 3u);
}

} // namespace
