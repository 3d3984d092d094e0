// A second person comes in while the first user's session is held: the
// session ends first, as a logout does, and nothing of the first user is on
// screen, in the models, or in a request or usage event of the next.
#include "tests/app/TwoUsersAppTest.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "screens/account/QVFundsFlowController.h"
#include "screens/more/QVMoreController.h"
#include "shell/access/QVDoResetController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVRegistController.h"
#include "shell/access/QVResetController.h"
#include "tests/support/models/ModelStack.h"
#include "tests/support/sim/ReplyGate.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace two_users;

const std::vector<std::int64_t> kFirstUsersPattern{1, 2, 3, 6};
constexpr const char* kCode = "123456";
// A first-user card: bound; the next user has none.
constexpr std::int32_t kBound = 17;
constexpr std::int32_t kUnbound = 0;
// The usage event of the login screen's login button.
constexpr int kLoginButtonControl = 34;

class NextUserTest : public TwoUsersAppTest {
protected:
    void SetUp() override {
        TwoUsersAppTest::SetUp();
        // Each user's own card and unread messages; the next user's account
        // is held at the server while `holdNextAccount` is set.
        const Json account = sim::SimHarness::demoFixture("getMyAccount");
        sim->setHandler("getMyAccount", [this, account](const sim::RecordedRequest& request) {
            const User& user = userOf(request.params);
            if (&user == &kNext && holdNextAccount) nextAccountGate.wait();
            Json reply = account;
            reply["phonenumber"] = user.phone;
            reply["balamount"] = user.balance;
            reply["bindStatus"] = &user == &kNext ? kUnbound : kBound;
            return reply;
        });
        sim->setHandler("getUnReadMessageCount", [](const sim::RecordedRequest& request) {
            return Json{{"statusCode", 0}, {"count", &userOf(request.params) == &kNext ? 0 : 3}};
        });
        sim->setReply("getVfcodeForRegister", {{"statusCode", 0}, {"vfcode", kCode}});
        sim->setReply("register", {{"statusCode", 0}, {"statusMessage", "注册成功"}});
        sim->setReply("getVfcodeForResetPassword", {{"statusCode", 0}, {"statusMessage", kCode}});
        sim->setReply("resetPassword", {{"statusCode", 0}});
    }

    std::shared_ptr<QVMoreController> morePage() const {
        return std::dynamic_pointer_cast<QVMoreController>(
            mainController()->viewControllers()[QVMainController::kMoreTab]);
    }
    std::shared_ptr<ui::BarButtonItem> mailItem() const {
        return mainController()->navigationItem().rightBarButtonItem();
    }
    void selectTab(std::size_t tab) {
        ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), tab));
        settle();
    }
    static void tap(const ui::View& view) {
        ASSERT_TRUE(ui::InputDriver::tap(view)) << ui::InputDriver::lastFailure();
        settle();
    }
    static void retype(QVTextField& field, const std::string& text) {
        ui::InputDriver::clearText(field);
        ui::InputDriver::typeText(field, text);
    }

    // The unlock screen's switch of account: the login screen in front.
    std::shared_ptr<QVLoginController> switchAccount() {
        auto unlock = inFront<QVPatternLockController>();
        EXPECT_TRUE(unlock) << "the unlock screen in front";
        if (!unlock) return nullptr;
        EXPECT_TRUE(ui::InputDriver::tapAt(*unlock->switchAccountButton(), {170, 10}));
        settle();
        return inFront<QVLoginController>();
    }
public:
    // The ways in, from the login screen that the switch of account opened.
    void logInNext(QVLoginController& login) { sendLogin(login, kNext); }
    void sendLogin(QVLoginController& login, const User& user) {
        retype(*login.phoneNum(), user.phone);
        retype(*login.passWord(), kTypedPassword);
        tap(*login.loginButton());
    }
    // "立即注册", a code, the form and the register button.
    void registerNext(QVLoginController& login) {
        tap(*login.registNow());
        auto regist = inFront<QVRegistController>();
        ASSERT_TRUE(regist);
        retype(*regist->phoneNum(), kNext.phone);
        tap(*regist->codeButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForRegister", 1));
        ASSERT_TRUE(await([&] { return userModel->getCountdownCounter() > 0; }));
        settle();
        retype(*regist->verifyCode(), kCode);
        retype(*regist->passWord(), kTypedPassword);
        retype(*regist->checkPassWord(), kTypedPassword);
        tap(*regist->registButton());
    }
    // "忘记密码", both steps of the reset, then the login with the new
    // password from where the reset leads back.
    void resetAndLogInNext(QVLoginController& login) {
        tap(*login.forgotPassword());
        auto reset = inFront<QVResetController>();
        ASSERT_TRUE(reset);
        retype(*reset->phoneNum(), kNext.phone);
        tap(*reset->nextButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForResetPassword", 1));
        ASSERT_TRUE(await([&] { return inFront<QVDoResetController>() != nullptr; }));
        settle();
        auto step2 = inFront<QVDoResetController>();
        retype(*step2->verifyCode(), kCode);
        retype(*step2->passWord(), kTypedPassword);
        retype(*step2->checkPassWord(), kTypedPassword);
        tap(*step2->registButton());
        ASSERT_TRUE(awaitRequests("resetPassword", 1));
        ASSERT_TRUE(await([&] { return inFront<QVDoResetController>() == nullptr; }));
        settle();
        auto again = inFront<QVLoginController>();
        if (!again) again = switchAccount();
        ASSERT_TRUE(again);
        sendLogin(*again, kNext);
    }

protected:
    // The requests from the next user's login on (the first user's, written
    // out before the switch, may reach the server a moment later).
    std::vector<sim::RecordedRequest> requestsFromNextLogin(std::size_t from) {
        const auto requests = sim->requests();
        std::size_t next = from;
        while (next < requests.size() &&
               !(requests[next].command == "login" && loginNameOf(requests[next].params) == kNext.phone))
            ++next;
        EXPECT_LT(next, requests.size()) << "the next user's login reached the server";
        return {requests.begin() + static_cast<std::ptrdiff_t>(std::min(next, requests.size())), requests.end()};
    }

    static void expectNothingOfTheFirstUser(const std::vector<sim::RecordedRequest>& requests) {
        for (const auto& request : requests) {
            EXPECT_NE(sessionOf(request.params), kFirst.session) << request.command;
            EXPECT_NE(loginNameOf(request.params), kFirst.phone) << request.command;
            if (request.command == "sendLoginDataLog") {
                EXPECT_NE(request.params.value("userId", std::string()), kFirst.userId)
                    << "event " << request.params.value("controlId", 0);
            }
        }
    }

    std::atomic<bool> holdNextAccount{false};
    sim::ReplyGate nextAccountGate;
};

// One way a second person comes in from the unlock screen.
struct WayIn {
    const char* name;
    void (NextUserTest::*comeIn)(QVLoginController& login);
};

class NextUserWayInTest : public NextUserTest, public ::testing::WithParamInterface<WayIn> {};

// The first user's funds flow in front, the pattern lock after 300 s away,
// then the second person comes in from the unlock screen: the first session
// ends as a logout ends it, once, before the next login goes out.
TEST_P(NextUserWayInTest, EndsTheFirstUsersSessionAsALogoutDoes) {
    logInFirstUser();
    QVSettings::switchPatternLock(true);
    QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kFirstUsersPattern));
    std::weak_ptr<ui::ViewController> funds = openAccountRow(QVAccountController::fundsFlowRow);
    ASSERT_TRUE(std::dynamic_pointer_cast<QVFundsFlowController>(funds.lock()));
    ASSERT_TRUE(await([&] { return !userModel->fundsFlowList().empty(); }));
    settle();

    backgroundFor(300);
    const auto generation = protocol->httpService()->userGeneration();
    const std::size_t before = sim->requestCount();
    PostRecorder logouts{std::string(QVNotificationName::user_logout)};
    auto login = switchAccount();
    ASSERT_TRUE(login);
    EXPECT_EQ(logouts.count(), 0u) << "switching the account ends nothing yet";
    (this->*GetParam().comeIn)(*login);
    login = nullptr;
    awaitAccountOf(kNext);
    if (HasFatalFailure()) return;
    skipPatternSetUp();

    // The one end state of a logout, reached once.
    EXPECT_EQ(logouts.count(), 1u);
    EXPECT_GT(protocol->httpService()->userGeneration(), generation) << "the first user's late replies dropped";
    EXPECT_FALSE(inFront<QVPatternLockController>()) << "the lock went with the login";
    EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr);
    EXPECT_EQ(ui::ControllerDriver::navigationStack(*rootNavigation()).size(), 1u);
    EXPECT_TRUE(funds.expired()) << "the first user's funds flow went with him";
    EXPECT_TRUE(userModel->fundsFlowList().empty()) << "his list went too";
    EXPECT_EQ(userModel->getAccountInfo()->phoneNumber, kNext.phone);

    selectTab(QVMainController::kAccountTab);
    EXPECT_EQ(accountPage()->balance()->text(), "8.50");
    // The person's tap on the login button comes while the first session is
    // still held; its event, sent just before the login, may be recorded
    // after it.
    auto requests = requestsFromNextLogin(before);
    std::erase_if(requests, [](const sim::RecordedRequest& request) {
        return request.command == "sendLoginDataLog" && request.params.value("controlId", 0) == kLoginButtonControl;
    });
    expectNothingOfTheFirstUser(requests);
}

INSTANTIATE_TEST_SUITE_P(FromTheUnlockScreen, NextUserWayInTest,
                         ::testing::Values(WayIn{"SwitchAccountLogin", &NextUserTest::logInNext},
                                           WayIn{"LoginAfterARegistration", &NextUserTest::registerNext},
                                           WayIn{"LoginAfterAPasswordReset", &NextUserTest::resetAndLogInNext}),
                         [](const ::testing::TestParamInfo<WayIn>& info) { return std::string(info.param.name); });

// The "more" page across a change of user: the logout row leaves it in
// front, logged out, with nothing of the first user; the next user sees
// neither the first one's card nor his messages mark while his own account
// is on its way, and his account page opens at its top.
TEST_F(NextUserTest, TheMorePageAndTheAccountPageForgetTheFirstUser) {
    logInFirstUser();
    auto table = accountPage()->tableView();
    ui::ScrollDriver::scrollBy(*table, {0, 200});
    settle();
    ASSERT_GT(table->contentOffset().y, -table->contentInset().top) << "the account page scrolled down";

    selectTab(QVMainController::kMoreTab);
    auto more = morePage();
    ASSERT_TRUE(await([&] { return mailItem() && userModel->unreadMessageCount() == 3; }));
    settle();
    ASSERT_TRUE(mailItem()->image());
    EXPECT_EQ(mailItem()->image()->name(), "massage_nor");
    EXPECT_EQ(more->bindStatus()->text(), base::localized("str_bind_card_succeed"));

    // The logout row: its event still the first user's, then the end.
    const auto events = sim->requestCount("sendLoginDataLog");
    more->tableView()->scrollToRow(QVMoreController::indexPathOf(QVMoreController::rowLogout),
                                   ui::TableView::ScrollPosition::none, false);
    settle();
    ASSERT_TRUE(ui::ScrollDriver::tapRow(*more->tableView(),
                                         QVMoreController::indexPathOf(QVMoreController::rowLogout)));
    settle();
    ASSERT_TRUE(awaitRequests("sendLoginDataLog", events + 1));
    const std::size_t before = sim->requestCount();
    ASSERT_TRUE(ui::InputDriver::pressAlertButton(1));
    settle();
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kMoreTab) << "the page stays where it is";
    EXPECT_EQ(ui::ControllerDriver::navigationStack(*rootNavigation()).size(), 1u);
    EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr);
    EXPECT_FALSE(mailItem());
    EXPECT_EQ(more->bindStatus()->text(), "");
    EXPECT_EQ(more->phoneNumber()->text(), "");

    // The next user, his account held at the server: the more page shows
    // his login, no card state and no mark of the first user's.
    holdNextAccount = true;
    selectTab(QVMainController::kAccountTab);
    auto login = inFront<QVLoginController>();
    ASSERT_TRUE(login);
    sendLogin(*login, kNext);
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();
    skipPatternSetUp();
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kAccountTab);
    EXPECT_EQ(table->contentOffset().y, -table->contentInset().top) << "the account page opens at its top";
    selectTab(QVMainController::kMoreTab);
    EXPECT_EQ(more->phoneNumber()->text(), "139****0000");
    EXPECT_EQ(more->bindStatus()->text(), "") << "no card state before his account";
    ASSERT_TRUE(await([&] { return mailItem() != nullptr; }));
    settle();
    ASSERT_TRUE(mailItem()->image());
    EXPECT_EQ(mailItem()->image()->name(), "mail_2");

    nextAccountGate.open();
    awaitAccountOf(kNext);
    EXPECT_EQ(more->bindStatus()->text(), base::localized("str_bind_card_failed"));
    EXPECT_FALSE(more->cardArrow()->isHidden());
    const auto requests = sim->requests();
    expectNothingOfTheFirstUser({requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()});
}

} // namespace
