// An attempt given up (its screen left while its answer is slow) and one of
// the same kind sent after it from a new screen: whichever answer comes
// first, the given-up one changes nothing of what the person sees, and the
// attempt in front gets its own answer. A failed newer ask throws away no
// answer that comes after it.
#include "tests/app/NextUserTest.h"

#include "platform/ui/Toast.h"
#include "screens/invest/QVHomeController.h"
#include "screens/invest/QVInvestDetailController.h"
#include "shell/access/QVAccessForm.h"

#include <atomic>
#include <map>

namespace {

using namespace two_users;

constexpr const char* kGivenUpPhone = "13911110001";

// Answers held at the server, each until released: entry n answers the
// request of its command that the server records in its turn among that
// command's.
class HeldAnswers {
public:
    struct Entry {
        const char* command;
        Json reply;
    };

    HeldAnswers(sim::SimHarness& simulator, const std::vector<Entry>& entries) {
        std::map<std::string, std::vector<std::size_t>> byCommand;
        for (std::size_t n = 0; n < entries.size(); ++n) {
            gates_.push_back(std::make_shared<sim::ReplyGate>());
            byCommand[entries[n].command].push_back(n);
        }
        auto& server = simulator.simulator();
        const std::size_t since = server.nextSequence();
        for (const auto& [command, turns] : byCommand) {
            std::vector<std::pair<std::shared_ptr<sim::ReplyGate>, Json>> answers;
            for (const std::size_t n : turns) answers.emplace_back(gates_[n], entries[n].reply);
            server.setHandler(command, [&server, since, command = command, answers](const sim::RecordedRequest& request) {
                // Its turn by the order of recording: the handlers of two
                // connections may run in the other order.
                std::size_t turn = 0;
                for (const auto& recorded : server.requests(command))
                    if (recorded.sequence >= since && recorded.sequence < request.sequence) ++turn;
                const auto& [gate, reply] = answers[std::min(turn, answers.size() - 1)];
                gate->wait();
                return reply;
            });
        }
    }
    void release(std::size_t entry) { gates_[entry]->open(); }

private:
    std::vector<std::shared_ptr<sim::ReplyGate>> gates_;
};

class GivenUpAttemptTest : public NextUserTest {
protected:
    // The login flow in front, opened from the account tab with nobody
    // logged in.
    std::shared_ptr<QVLoginController> loginInFront() {
        if (auto login = inFront<QVLoginController>()) return login;
        selectTab(QVMainController::kAccountTab);
        return inFront<QVLoginController>();
    }

    // The registration form from the login screen, filled in for `phone`
    // and sent (the code typed as the SMS gave it).
    void registerFrom(QVLoginController& login, const char* phone, std::size_t sent) {
        tap(*login.registNow());
        auto regist = inFront<QVRegistController>();
        ASSERT_TRUE(regist);
        retype(*regist->phoneNum(), phone);
        retype(*regist->verifyCode(), kCode);
        retype(*regist->passWord(), kTypedPassword);
        retype(*regist->checkPassWord(), kTypedPassword);
        tap(*regist->registButton());
        ASSERT_TRUE(awaitRequests("register", sent));
    }
    std::shared_ptr<QVResetController> openReset() {
        auto login = loginInFront();
        EXPECT_TRUE(login);
        if (!login) return nullptr;
        tap(*login->forgotPassword());
        return inFront<QVResetController>();
    }
    void leaveScreenInFront() {
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(app->topMostPresentedController());
        ASSERT_TRUE(nav);
        goBack(*nav);
    }

public:
    // The kinds of attempt: each sends one attempt and leaves its screen,
    // then sends the attempt in front, and says what the person must see
    // once the answer in front has come.
    void giveUpRegistration() {
        auto login = loginInFront();
        ASSERT_TRUE(login);
        registerFrom(*login, kGivenUpPhone, 1);
        leaveScreenInFront();
    }
    void registerInFront() {
        auto login = loginInFront();
        ASSERT_TRUE(login);
        registerFrom(*login, kNext.phone, 2);
    }
    void expectRegisteredAndLoggedIn() {
        // The registration in front logs its own number in, and the lock's
        // set-up follows, as for every new number.
        ASSERT_TRUE(await([&] {
            auto account = userModel->getAccountInfo();
            return userModel->isLogin() && account && account->phoneNumber == kNext.phone;
        }));
        ASSERT_TRUE(await([&] { return inFront<QVPatternSetController>() != nullptr; }));
    }

    void giveUpReset() {
        auto step1 = openReset();
        ASSERT_TRUE(step1);
        resetFrom(*step1, kGivenUpPhone, 1);
        leaveScreenInFront();
    }
    void resetInFront() {
        auto step1 = inFront<QVResetController>();
        ASSERT_TRUE(step1);
        resetFrom(*step1, kNext.phone, 2);
    }
    void expectResetRefusedInFront() {
        ASSERT_TRUE(await([&] { return toastText() == "验证码错误"; }));
        auto step2 = inFront<QVDoResetController>();
        ASSERT_TRUE(step2) << "a refused reset stays for another try";
        EXPECT_EQ(step2->phoneNumber(), kNext.phone);
        EXPECT_TRUE(step2->registButton()->isEnabled());
    }

    void giveUpRegistrationCode() {
        auto login = loginInFront();
        ASSERT_TRUE(login);
        tap(*login->registNow());
        auto regist = inFront<QVRegistController>();
        ASSERT_TRUE(regist);
        retype(*regist->phoneNum(), kGivenUpPhone);
        tap(*regist->codeButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForRegister", 1));
        leaveScreenInFront();
    }
    void askResetCodeInFront() {
        auto step1 = openReset();
        ASSERT_TRUE(step1);
        retype(*step1->phoneNum(), kGivenUpPhone);
        tap(*step1->nextButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForResetPassword", 1));
    }
    void expectResetCodeCountingDown() {
        ASSERT_TRUE(await([&] { return inFront<QVDoResetController>() != nullptr; }));
        settle();
        auto step2 = inFront<QVDoResetController>();
        EXPECT_EQ(step2->phoneNumber(), kGivenUpPhone);
        EXPECT_TRUE(userModel->isResetingPassword());
        EXPECT_FALSE(step2->codeButton()->isEnabled());
        EXPECT_EQ(step2->codeButton()->currentTitle(), QVAccessForm::countdownTitle(60));
    }

protected:
    std::optional<std::string> toastText() const {
        auto toast = ui::Toast::current();
        return toast ? std::optional(toast->text()) : std::nullopt;
    }
};

struct Kind {
    const char* name;
    HeldAnswers::Entry givenUp;
    HeldAnswers::Entry inFront;
    // The notice that carries either answer.
    std::string_view notice;
    void (GivenUpAttemptTest::*giveUp)();
    void (GivenUpAttemptTest::*sendInFront)();
    void (GivenUpAttemptTest::*expectOwnAnswer)();
    // What the given-up answer would show.
    std::string givenUpText;
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

struct Order {
    const char* name;
    bool givenUpFirst;
};
void PrintTo(const Order& order, std::ostream* os) { *os << order.name; }

class GivenUpKindTest : public GivenUpAttemptTest, public ::testing::WithParamInterface<std::tuple<Kind, Order>> {};

TEST_P(GivenUpKindTest, TheGivenUpAnswerChangesNothingAndTheOneInFrontGetsItsOwn) {
    const auto& [kind, order] = GetParam();
    HeldAnswers server(sim, {kind.givenUp, kind.inFront});
    (this->*kind.giveUp)();
    (this->*kind.sendInFront)();
    PostRecorder answers{std::string(kind.notice)};

    const auto releaseGivenUp = [&, kind = kind] {
        const auto screen = inFront();
        const auto before = answers.count();
        server.release(0);
        ASSERT_TRUE(await([&] { return answers.count() > before; }));
        settle();
        EXPECT_NE(toastText(), kind.givenUpText);
        EXPECT_EQ(inFront(), screen) << "the screen in front stays";
    };
    if (order.givenUpFirst) releaseGivenUp();
    server.release(1);
    (this->*kind.expectOwnAnswer)();
    if (HasFatalFailure() || order.givenUpFirst) return;
    releaseGivenUp();
    (this->*kind.expectOwnAnswer)();
}

const Kind kKinds[] = {
    {"Registration",
     {"register", {{"statusCode", 3}, {"statusMessage", "验证码错误"}}},
     {"register", {{"statusCode", 0}, {"statusMessage", "注册成功"}}},
     QVNotificationName::user_regist,
     &GivenUpAttemptTest::giveUpRegistration,
     &GivenUpAttemptTest::registerInFront,
     &GivenUpAttemptTest::expectRegisteredAndLoggedIn,
     "验证码错误"},
    {"PasswordReset",
     {"resetPassword", {{"statusCode", 0}}},
     {"resetPassword", {{"statusCode", 3}, {"statusMessage", "验证码错误"}}},
     QVNotificationName::user_resetpassword,
     &GivenUpAttemptTest::giveUpReset,
     &GivenUpAttemptTest::resetInFront,
     &GivenUpAttemptTest::expectResetRefusedInFront,
     "密码重置成功，请使用新密码登录"},
    {"CodeOfAnotherPurpose",
     {"getVfcodeForRegister", {{"statusCode", 1}, {"statusMessage", "该手机号已注册"}}},
     {"getVfcodeForResetPassword", {{"statusCode", 0}, {"statusMessage", kCode}}},
     QVNotificationName::get_verifycode,
     &GivenUpAttemptTest::giveUpRegistrationCode,
     &GivenUpAttemptTest::askResetCodeInFront,
     &GivenUpAttemptTest::expectResetCodeCountingDown,
     "该手机号已注册"},
};

INSTANTIATE_TEST_SUITE_P(Attempts, GivenUpKindTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::Values(Order{"GivenUpAnsweredFirst", true},
                                                              Order{"GivenUpAnsweredLast", false})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A loan opened, left while its detail is slow, and opened again; the second
// ask fails on a flaky network, then the first detail comes: the screen
// shows it, and the amount is checked against it.
TEST_F(GivenUpAttemptTest, AFailedSecondAskLeavesTheFirstDetailStanding) {
    logInFirstUser();
    selectTab(QVMainController::kHomeTab);
    auto home = std::dynamic_pointer_cast<QVHomeController>(mainController()->selectedViewController());
    ASSERT_TRUE(home);
    sim::ReplyGate firstDetail;
    const Json detail = sim::SimHarness::demoFixture("searchLoanDetail@loanid=1001");
    const auto calls = std::make_shared<std::atomic<int>>(0);
    sim->setHandler("searchLoanDetail", [&firstDetail, detail, calls](const sim::RecordedRequest&) {
        if ((*calls)++ == 0) {
            firstDetail.wait();
            return detail;
        }
        return Json{{"statusCode", 500}, {"statusMessage", "网络不稳定"}};
    });
    const auto openLoan = [&] {
        ASSERT_TRUE(ui::ScrollDriver::tapRow(*home->tableView(), {0, 1}));
        settle();
    };
    openLoan();
    // Held by its handler before the second ask can reach one.
    ASSERT_TRUE(await([&] { return *calls == 1; }));
    goBack(*rootNavigation());
    PostRecorder details{std::string(QVNotificationName::invest_detail_result)};
    openLoan();
    auto screen = std::dynamic_pointer_cast<QVInvestDetailController>(rootNavigation()->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(await([&] { return details.count() == 1; })) << "the second ask failed";

    firstDetail.open();
    ASSERT_TRUE(await([&] { return details.count() == 2; }));
    settle();
    EXPECT_EQ(screen->lbCanInvestAmount()->text(), "617,600.00元");
    screen->tfInvestAmount()->setText("100");
    tap(*screen->btnInvest());
    EXPECT_NE(rootNavigation()->topViewController(), screen) << toastText().value_or("");
}

} // namespace
