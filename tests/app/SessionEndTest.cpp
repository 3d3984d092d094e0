/*
 * Drives the whole app through each screen that shows a logged-in user's data and then ends the
 * session each of four ways, checking that the tab shell is back on the home tab and that nothing
 * of the first user survives. It builds on TwoUsersAppTest, whose simulator tells the two users
 * apart by login name and then by session. Its helpers log a user in through the form and open
 * account rows. Each case logs the first user in, opens a screen, waits until every user request
 * is answered, and leaves. It then logs the next user in and scans the requests recorded since
 * leaving, ending with a logout so the next case starts logged out.
 */
#include "tests/app/TwoUsersAppTest.h"

#include "core/foundation/QVSettings.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/XRSessionManager.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "screens/account/QVAccountController.h"
#include "screens/more/QVMyInviteController.h"
#include "screens/trade/QVInvestConfirmController.h"
#include "screens/trade/QVMyAttornCanTransferCell.h"
#include "screens/trade/QVMyAttornController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPresentations.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVWebViewController.h"
#include "shell/access/QVGestureView.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/access/QVTextField.h"
#include "tests/shell/access/PatternTest.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace two_users;
using Tags = std::vector<std::int64_t>;
using pattern_test::drawPattern;

// kRight is saved as the lock password for the ways out that set a lock; kWrong differs from it,
// so each drawing of it is a failed try.
const Tags kRight{1, 2, 3, 6};
const Tags kWrong{7, 8, 9, 6};
constexpr std::int32_t kLoanId = 1001;

class SessionEndTest : public TwoUsersAppTest {
protected:
    // The investment confirmation of loan 1001, once its red envelopes came.
    std::shared_ptr<QVInvestConfirmController> openConfirmation() {
        // The await holds the test until the model has the loan together with its detail, and only
        // then is the confirmation screen built for it.
        investModel->queryInvestDetail(kLoanId);
        EXPECT_TRUE(await([&] {
            auto loan = investModel->getLoanInfo(kLoanId);
            return loan && loan->hasDetail();
        }));
        auto screen = std::dynamic_pointer_cast<QVInvestConfirmController>(
            QVStoryboardLoader::loadViewController("invest", "invest_confirm"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->setLoanId(kLoanId);
        screen->setInvestAmount(100000);
        rootNavigation()->pushViewController(screen, false);
        // On a timeout the EXPECT fails but the screen is still returned, so the caller's own
        // checks report the case.
        EXPECT_TRUE(await([&] { return !screen->availableRedEnvelope().empty(); }));
        settle();
        return screen;
    }
};

// Every screen that shows the user's data, reached as the app reaches it,
// then every way out of the session: the tab shell is in front with the home
// tab under its own title, the screen is gone, and once the next user has
// logged in nothing of the first one is on screen or in a request.
TEST_F(SessionEndTest, EveryWayOutLeavesTheHomeTabAndNothingOfTheUser) {
    // open answers the screen it reached, or nullptr when a step on the way fails; the loop
    // asserts it got one.
    struct Screen {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> open;
    };
    // Twelve screens against four ways out give 48 cases, each one logged in and out on its own.
    const std::vector<Screen> screens{
        {"own investments", [this] { return openAccountRow(QVAccountController::investRow); }},
        {"own transfers", [this] { return openAccountRow(QVAccountController::debtRow); }},
        {"funds flow", [this] { return openAccountRow(QVAccountController::fundsFlowRow); }},
        {"red envelopes", [this] { return openAccountRow(QVAccountController::envelopeRow); }},
        {"points", [this] { return openAccountRow(QVAccountController::scoreRow); }},
        {"friend list",
         [this]() -> std::shared_ptr<ui::ViewController> {
             auto invite = std::dynamic_pointer_cast<QVMyInviteController>(
                 openAccountRow(QVAccountController::inviteRow));
             // tapThrough answers whatever is on top of the stack after the tap, so a tap that
             // opens nothing returns the invite screen itself.
             return invite ? tapThrough(*invite->friendCountView()) : nullptr;
         }},
        {"messages",
         [this] {
             ui::ControllerDriver::tapTab(*mainController(), QVMainController::kMoreTab);
             settle();
             // The More tab's controller is reached by index and sent the "message" segue
             // directly, rather than through a tapped row.
             mainController()->viewControllers()[QVMainController::kMoreTab]->performSegue("message");
             settle();
             return topOfStack();
         }},
        {"investment confirmation", [this] { return openConfirmation(); }},
        {"payment page",
         [this]() -> std::shared_ptr<ui::ViewController> {
             auto confirm = openConfirmation();
             if (!confirm) return nullptr;
             tap(*confirm->btnConfirm());
             auto page = std::dynamic_pointer_cast<QVWebViewController>(topOfStack());
             // The URL must carry the first user's session, so the later check that this session
             // never reaches the server after the next login is not trivially true.
             EXPECT_TRUE(page && page->url().find(kFirst.session) != std::string::npos);
             return page;
         }},
        {"transfer application",
         [this]() -> std::shared_ptr<ui::ViewController> {
             // The fixture gives the own-transfers list a row that can be transferred; without it
             // the cast of row 0 yields no transfer cell.
             sim->setReply("searchMyDebtList", sim::SimHarness::demoFixture("searchMyDebtList@searchtype=0"));
             auto own = std::dynamic_pointer_cast<QVMyAttornController>(
                 openAccountRow(QVAccountController::debtRow));
             if (!own) return nullptr;
             EXPECT_TRUE(await([&] { return own->tableView()->numberOfRows(0) > 0; }));
             settle();
             // Laying out first makes cellForRow able to return the cell for row 0 once the rows
             // are known.
             own->tableView()->layoutIfNeeded();
             auto row = std::dynamic_pointer_cast<QVMyAttornCanTransferCell>(own->tableView()->cellForRow({0, 0}));
             return row ? tapThrough(*row->btnTransfer()) : nullptr;
         }},
        {"presented recharge",
         [this] {
             // The presented flow itself is returned, so the later expiry check covers its
             // dismissal as well as a pushed screen's removal.
             auto flow = QVPresentations::presentCharge(*mainController());
             settle();
             return flow;
         }},
        {"presented authentication",
         [this] {
             auto flow = QVPresentations::presentAuthentication(*mainController());
             settle();
             return flow;
         }},
    };
    // lock decides whether a pattern is saved before the screen opens; loginPresented decides
    // which checks on presented controllers apply after leaving.
    struct WayOut {
        const char* name;
        bool lock;           // the pattern lock set before
        bool loginPresented; // the login flow follows
        std::function<void()> leave;
    };
    const std::vector<WayOut> waysOut{
        {"300 s in the background", false, false, [] { backgroundFor(300); }},
        {"kick-out", false, true,
         [this] {
             // The queued reply is used once for the next unread-count request, and the await
             // confirms that the model logged out on it.
             sim->queueReply("getUnReadMessageCount", {{"statusCode", -11}, {"statusMessage", "已在别处登录"}});
             userModel->queryUnreadMessageCount();
             ASSERT_TRUE(await([&] { return !userModel->isLogin(); }));
             settle();
         }},
        {"fifth wrong drawing", true, true,
         [this] {
             // The lock is only reachable after 300 s away, since the pattern was saved at login
             // for this way out.
             backgroundFor(300);
             auto unlock = inFront<QVPatternLockController>();
             ASSERT_TRUE(unlock);
             // Five failed drawings in a row; the first alert button is then pressed on whatever
             // alert the fifth failure left in front.
             for (int i = 0; i < 5; ++i) {
                 drawPattern(*unlock->vGesture(), kWrong);
                 settle();
             }
             ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
             settle();
         }},
        {"forgot pattern", true, true,
         [this] {
             backgroundFor(300);
             auto unlock = inFront<QVPatternLockController>();
             ASSERT_TRUE(unlock);
             // {30, 10} is a point in the forget button's own coordinates.
             ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->forgetButton(), {30, 10}));
             settle();
         }},
    };

    for (const auto& way : waysOut) {
        for (const auto& screen : screens) {
            SCOPED_TRACE(testing::Message() << screen.name << ", " << way.name);
            logInFirstUser();
            if (way.lock) {
                QVSettings::switchPatternLock(true);
                QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kRight));
            }
            // A weak pointer keeps the test from holding the screen alive, so expiry at the end
            // shows that the app released it.
            std::weak_ptr<ui::ViewController> shown = screen.open();
            ASSERT_FALSE(shown.expired());
            // What the screen asked has been answered: a request written out
            // just before the logout could reach the server after the next
            // user's login (each goes on a connection of its own), and the
            // order the server sees them in would say nothing.
            ASSERT_TRUE(await([&] { return protocol->httpService()->userRequestsOnTheirWay() == 0; }));
            settle();

            way.leave();
            EXPECT_FALSE(userModel->isLogin());
            // A stack of one means only the tab shell remains; every pushed screen is gone.
            EXPECT_EQ(ui::ControllerDriver::navigationStack(*rootNavigation()).size(), 1u);
            EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kHomeTab);
            EXPECT_EQ(mainController()->navigationItem().title(), "");
            if (way.loginPresented) {
                ASSERT_TRUE(inFront<QVLoginController>()) << "the login flow over the tab shell";
                ASSERT_TRUE(rootNavigation()->presentedViewController());
                // Exactly one level of presentation: the login flow, with nothing presented above
                // it.
                EXPECT_EQ(rootNavigation()->presentedViewController()->presentedViewController(), nullptr);
            } else {
                EXPECT_EQ(rootNavigation()->presentedViewController(), nullptr);
            }
            EXPECT_TRUE(shown.expired()) << "the screen went with the user";

            // Only requests made from here on are scanned, so the first user's traffic before
            // leaving does not count.
            const std::size_t before = sim->requestCount();
            logInThroughTheForm(kNext);
            // The pattern set-up may or may not follow the login, so it is skipped only when it is
            // in front.
            if (auto setUp = inFront<QVPatternSetController>()) {
                setUp->navigationItem().rightBarButtonItem()->trigger();
                settle();
            }
            ASSERT_EQ(mainController()->selectedIndex(), QVMainController::kAccountTab);
            EXPECT_EQ(accountPage()->balance()->text(), "8.50");
            // From the next user's login on, nothing of the first user may
            // come, and the first user is never logged in again.
            const auto requests = sim->requests();
            // Searches forward for the first login request carrying the next user's phone; if none
            // is found, nextLogin ends at requests.size() and the assertion fails.
            std::size_t nextLogin = before;
            while (nextLogin < requests.size() &&
                   !(requests[nextLogin].command == "login" && loginNameOf(requests[nextLogin].params) == kNext.phone))
                ++nextLogin;
            ASSERT_LT(nextLogin, requests.size()) << "the next user's login reached the server";
            // Two windows: from leaving on, no request may log the first user in again; from the
            // next login on, no request may use the first session.
            for (std::size_t i = before; i < requests.size(); ++i)
                EXPECT_NE(loginNameOf(requests[i].params), kFirst.phone) << requests[i].command;
            for (std::size_t i = nextLogin; i < requests.size(); ++i)
                EXPECT_NE(sessionOf(requests[i].params), kFirst.session)
                    << requests[i].command;

            // The explicit logout leaves the app logged out, so the next case's logInFirstUser
            // finds the account tab opening the login flow.
            userModel->logout();
            settle();
        }
    }
}

} // namespace
