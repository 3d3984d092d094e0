#include "tests/support/app/AppTest.h"

#include "app/AppScenes.h"
#include "core/foundation/QVSettings.h"
#include "core/models/user/QVUserModel.h"
#include "core/foundation/QVNotificationName.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UrlOpener.h"
#include "screens/account/QVAccountController.h"
#include "screens/more/QVMoreController.h"
#include "screens/trade/QVMyAttornCanTransferCell.h"
#include "screens/trade/QVMyAttornController.h"
#include "screens/trade/QVTransferApplyController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVPasswordManageController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/views/QVAlert.h"
#include "shell/views/QVAlertView.h"
#include "shell/views/QVHudHelper.h"
#include "tests/shell/access/PatternTest.h"
#include "tests/support/models/ModelStack.h"
#include "tests/support/sim/ReplyGate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nothing_over_the_lock {

const std::vector<std::int64_t> kPattern{1, 2, 3, 6};
const std::vector<std::int64_t> kWrongPattern{1, 4, 7, 8};

// The whole app with a user logged in whose pattern is set.
class NothingOverTheLockTest : public screens::AppTest {
protected:
    void registerScenes() override { registerAppScenes(); }
    void SetUp() override {
        AppTest::SetUp();
        ui::Application::shared().setUrlOpener(opener);
        logIn();
    }

    // Logged in (again, after a logout: from the tab shell) with the pattern set.
    void logIn() {
        if (!userModel->isLogin()) {
            ui::AlertView::dismissAll();
            rootNavigation()->dismissViewController(false);
            rootNavigation()->popToRootViewController(false);
            settle();
            userModel->onUserLogin("13800000000", "c2VjcmV0");
            ASSERT_TRUE(await([&] { return userModel->isLogin() && userModel->getAccountInfo(); }));
            settle();
        }
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kPattern));
    }

    std::shared_ptr<ui::ViewController> topScreen() const { return rootNavigation()->topViewController(); }

    // The first own debt's sale applied for as a person does, its reply
    // held at the server until the gate opens.
    void sellWithReplyHeld(sim::ReplyGate& gate) {
        sim->setHandler("sellDebt", [&gate](const sim::RecordedRequest&) {
            gate.wait();
            return nlohmann::json{{"statusCode", 0}, {"statusMessage", ""}};
        });
        ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kAccountTab));
        settle();
        auto account = std::dynamic_pointer_cast<QVAccountController>(
            mainController()->viewControllers()[QVMainController::kAccountTab]);
        ASSERT_TRUE(account);
        ASSERT_TRUE(ui::ScrollDriver::tapRow(*account->tableView(), {0, QVAccountController::debtRow}));
        settle();
        auto debts = std::dynamic_pointer_cast<QVMyAttornController>(topScreen());
        ASSERT_TRUE(debts);
        ASSERT_TRUE(await([&] { return debts->tableView()->numberOfRows(0) > 0; }));
        settle();
        debts->tableView()->layoutIfNeeded();
        auto row = std::dynamic_pointer_cast<QVMyAttornCanTransferCell>(debts->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(row);
        ASSERT_TRUE(tap(*row->btnTransfer()));
        auto sale = std::dynamic_pointer_cast<QVTransferApplyController>(topScreen());
        ASSERT_TRUE(sale);
        ASSERT_TRUE(await([&] { return userModel->sysConfigs() != nullptr; }));
        settle();
        ui::InputDriver::typeText(*sale->tfTransferPrice(), "8000");
        settle();
        // The keyboard lies over the button: a tap beside the field puts it away.
        ui::InputDriver::tap(*sale->lbTitle());
        settle();
        ASSERT_TRUE(tap(*sale->btnConfirm()));
        ASSERT_TRUE(awaitRequests("sellDebt", 1));
    }

    // The version check that a network coming back asks for.
    void checkVersion(std::int64_t flag) {
        sim->setReply("checkVersion", {{"statusCode", 0}, {"flag", flag}, {"url", "https://localhost/app"}});
        PostRecorder checked{std::string(QVNotificationName::check_version)};
        sim::SimHarness::setNetworkStatus(0);
        sim::SimHarness::setNetworkStatus(2);
        ASSERT_TRUE(await([&] { return checked.count() > 0; }));
        settle();
    }

    void drawPattern(const std::vector<std::int64_t>& tags) {
        auto unlock = inFront<QVPatternLockController>();
        ASSERT_TRUE(unlock);
        pattern_test::drawPattern(*unlock->vGesture(), tags);
        ASSERT_TRUE(await([&] { return !unlock->isLoggingIn(); }));
        settle();
        advance(1);
    }

    // The texts of the alerts on screen, oldest first.
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            texts.push_back(alert->title().value_or("") + alert->message().value_or(""));
        return texts;
    }

    std::shared_ptr<ui::RecordingUrlOpener> opener = std::make_shared<ui::RecordingUrlOpener>();
};

// One way to leave the unlock screen, and whether the session stays.
struct Way {
    const char* name;
    std::function<void()> leave;
    bool sessionKept;
    const char* ownAlert = nullptr; // the unlock screen's own, in front at the end
};

// A late answer while the unlock screen is up.
struct Late {
    const char* name;
    bool sale; // the sale is applied for before the lock
    std::function<void()> arrive;
    std::string alert; // title and message of what it shows
};

// What a late answer raises while the unlock screen is up stays behind it:
// it shows once the right pattern is drawn, and goes with the session when
// the lock ends in a logout.
TEST_F(NothingOverTheLockTest, ALateAnswerWaitsForTheLockToBePassed) {
    std::unique_ptr<sim::ReplyGate> gate;
    const std::vector<Late> lates{
        {"the debt sale's success", true,
         [&] {
             PostRecorder sold{std::string(QVNotificationName::debt_transfer_result)};
             gate->open();
             ASSERT_TRUE(await([&] { return sold.count() > 0; }));
             settle();
         },
         base::localized("hint_transfer_success")},
        {"a version offer", false, [&] { checkVersion(2); }, base::localized("str_update_title")},
    };
    const std::vector<Way> ways{
        {"the right pattern", [&] { drawPattern(kPattern); }, true},
        {"five wrong patterns",
         [&] {
             for (int i = 0; i < 5; ++i) drawPattern(kWrongPattern);
         },
         false, "hint_alert_patternLock_error"},
        {"forgot pattern",
         [&] {
             auto unlock = inFront<QVPatternLockController>();
             ASSERT_TRUE(unlock);
             // Its left part: the switch account button lies over its middle.
             ASSERT_TRUE(ui::InputDriver::tapAt(*unlock->forgetButton(), {30, 10}));
             settle();
         },
         false},
    };
    for (const auto& late : lates) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << late.name << ", " << way.name);
            logIn();
            if (HasFatalFailure()) return;
            gate = std::make_unique<sim::ReplyGate>();
            rootNavigation()->popToRootViewController(false);
            settle();
            sim->clearRequests();
            if (late.sale) sellWithReplyHeld(*gate);
            if (HasFatalFailure()) return;

            backgroundFor(300);
            ASSERT_TRUE(inFront<QVPatternLockController>());
            late.arrive();
            if (HasFatalFailure()) return;
            EXPECT_EQ(alertTexts(), std::vector<std::string>{}) << "nothing in front of the unlock screen";
            EXPECT_FALSE(ui::ProgressHud::visibleHud());
            auto unlock = inFront<QVPatternLockController>();
            ASSERT_TRUE(unlock);
            // The unlock screen's own notice shows.
            QVHudHelper::showMessage("请稍候", unlock->view().get());
            EXPECT_TRUE(ui::ProgressHud::visibleHud());
            QVHudHelper::hideHUDForView(unlock->view().get());
            settle();

            way.leave();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(await([&] { return userModel->isLogin() == way.sessionKept; }));
            settle();
            advance(1);
            const auto shown = alertTexts();
            const bool lateShown = std::find(shown.begin(), shown.end(), late.alert) != shown.end();
            EXPECT_EQ(lateShown, way.sessionKept) << "shown after the lock, or gone with the session";
            if (way.ownAlert) {
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(shown.back(), base::localized(way.ownAlert)) << "the unlock screen's own alert in front";
            }
            ui::AlertView::dismissAll();
            settle();
            sim->clearReplies();
            gate.reset();
        }
    }
}

// A forced-update offer that the unlock screen closed is offered again once
// the lock is passed, whichever way, and its button still leads to the
// store.
TEST_F(NothingOverTheLockTest, AForcedUpdateOfferClosedByTheLockComesBack) {
    for (const bool forgot : {false, true}) {
        for (const bool background : {false, true}) {
            SCOPED_TRACE(forgot ? "forgot pattern" : "the right pattern");
            SCOPED_TRACE(background ? "in the background" : "the window without the focus");
            logIn();
            if (HasFatalFailure()) return;
            checkVersion(3);
            settle();
            ASSERT_EQ(alertTexts(), std::vector<std::string>{base::localized("str_update_title")});

            // Away: the offer stays until the unlock screen comes.
            if (background) {
                backgroundFor(300);
            } else {
                ui::Application::shared().resignActive();
                advance(300);
                ui::Application::shared().becomeActive();
                settle();
            }
            ASSERT_TRUE(inFront<QVPatternLockController>());
            EXPECT_EQ(alertTexts(), std::vector<std::string>{});

            if (forgot) {
                ASSERT_TRUE(ui::InputDriver::tapAt(*inFront<QVPatternLockController>()->forgetButton(), {30, 10}));
            } else {
                drawPattern(kPattern);
            }
            settle();
            advance(1);
            EXPECT_FALSE(inFront<QVPatternLockController>());
            ASSERT_EQ(alertTexts(), std::vector<std::string>{base::localized("str_update_title")});
            const auto opened = opener->opened().size();
            ASSERT_TRUE(ui::InputDriver::tap(*ui::AlertView::frontAlert()->buttonAtIndex(0)));
            EXPECT_EQ(opener->opened().size(), opened + 1) << "the store page opens";
        }
    }
}

// The fifth wrong pattern closes what is open, none of it running its
// action, before its own alert, as the logout after the time away does.
TEST_F(NothingOverTheLockTest, TheFiveWrongLogoutClosesWhatIsOpen) {
    ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kMoreTab));
    settle();
    auto more = std::dynamic_pointer_cast<QVMoreController>(
        mainController()->viewControllers()[QVMainController::kMoreTab]);
    ASSERT_TRUE(more);
    ASSERT_TRUE(ui::ScrollDriver::tapRow(*more->tableView(), QVMoreController::indexPathOf(QVMoreController::rowPassword)));
    settle();
    auto manage = std::dynamic_pointer_cast<QVPasswordManageController>(topScreen());
    ASSERT_TRUE(manage);
    ASSERT_TRUE(tap(*manage->modifyView()));
    auto verify = std::dynamic_pointer_cast<QVPatternLockController>(topScreen());
    ASSERT_TRUE(verify);

    for (int i = 0; i < 4; ++i) {
        pattern_test::drawPattern(*verify->vGesture(), kWrongPattern);
        settle();
        advance(1);
    }
    // A late answer's alert and a notice come while the fifth drawing is
    // under way; it ends as they show.
    bool acted = false;
    QVAlert::showWithTitle("", "转让成功", [&](QVAlertView&, std::int64_t) { acted = true; }, "确定");
    QVHudHelper::showMessage("请稍候");
    settle();
    verify->onGestureInputResult(kWrongPattern);
    settle();
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_FALSE(acted);
    EXPECT_FALSE(ui::ProgressHud::visibleHud());
    EXPECT_EQ(alertTexts(), std::vector<std::string>{base::localized("hint_alert_patternLock_error")});
}

} // namespace nothing_over_the_lock
