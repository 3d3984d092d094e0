// A second person comes in while the first user's session is held: the
// session ends first, as a logout does, and nothing of the first user is on
// screen, in the models, or in a request or usage event of the next.
#include "tests/app/NextUserTest.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/TimeUtils.h"
#include "platform/base/StringTable.h"

namespace {

using namespace two_users;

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
    const std::uint64_t switched = TimeUtils::currentTimeMillis();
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
    expectNothingOfTheFirstUser(requests, switched);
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
    ASSERT_TRUE(awaitAnswers()) << "what the page asked on its way in is answered";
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
