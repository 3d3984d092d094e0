#include "tests/support/app/AppTest.h"

#include "app/AppScenes.h"
#include "core/foundation/QVSettings.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"
#include "screens/account/QVAccountController.h"
#include "screens/account/QVFundsFlowController.h"
#include "screens/account/QVFundsFlowHeaderView.h"
#include "screens/more/QVMyInviteController.h"
#include "screens/more/QVPointController.h"
#include "screens/more/QVPointHeaderCell.h"
#include "screens/more/QVPointProductCell.h"
#include "screens/more/QVPointShopController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/share/QVShareButtton.h"
#include "shell/share/QVShareView.h"
#include "shell/views/QVHudHelper.h"
#include "shell/views/QVPickerContainerViewController.h"
#include "shell/views/QVPickerController.h"
#include "shell/views/QVTitleView.h"
#include "tests/shell/access/PatternTest.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::vector<std::int64_t> kPattern{1, 2, 3, 6};

// The whole app as it starts, with a user logged in whose pattern is set,
// and a browser that writes down what it is asked to open.
class UnlockInFrontTest : public screens::AppTest {
protected:
    void registerScenes() override { registerAppScenes(); }
    void SetUp() override {
        AppTest::SetUp();
        ui::Application::shared().setUrlOpener(opener);
    }

    void logIn(bool pattern = true) {
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin() && userModel->getAccountInfo(); }));
        settle();
        QVSettings::switchPatternLock(true);
        if (pattern) QVSettings::saveLockPassword(QVPatternSetController::convertPasswordToString(kPattern));
        else QVSettings::removeLockPassword();
    }

    // The machine sleeps for an hour right after the focus went, and wakes
    // with the window still without it.
    void suspendThenWait() {
        advance(1);
        clock->suspend(std::chrono::hours(1));
        advance(5);
    }

    std::shared_ptr<ui::ViewController> topScreen() const { return rootNavigation()->topViewController(); }

    // The account page's row, tapped as a person does.
    std::shared_ptr<ui::ViewController> openAccountRow(std::int64_t row) {
        EXPECT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kAccountTab));
        settle();
        auto account = std::dynamic_pointer_cast<QVAccountController>(
            mainController()->viewControllers()[QVMainController::kAccountTab]);
        if (!account) return nullptr;
        auto table = account->tableView();
        const ui::IndexPath path{static_cast<std::size_t>(row / 10), static_cast<std::size_t>(row % 10)};
        table->scrollToRow(path, ui::TableView::ScrollPosition::middle, false);
        EXPECT_TRUE(ui::ScrollDriver::tapRow(*table, path));
        settle();
        return topScreen();
    }

    static ui::Point centreOnScreen(const ui::View& view) {
        const ui::Rect b = view.bounds();
        return ui::InputDriver::toScreen(view, {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    }

    // The points shop's exchange question for its first goods; answers where
    // its confirm button is.
    std::optional<ui::Point> openExchangeQuestion() {
        auto points = std::dynamic_pointer_cast<QVPointController>(openAccountRow(QVAccountController::scoreRow));
        if (!points || !await([&] { return userModel->userPoint() && !userModel->myPointList().empty(); }))
            return std::nullopt;
        settle();
        auto header = std::dynamic_pointer_cast<QVPointHeaderCell>(points->tableView()->cellForRow({0, 0}));
        if (!header || !tap(*header->shopButton())) return std::nullopt;
        settle();
        auto shop = std::dynamic_pointer_cast<QVPointShopController>(topScreen());
        if (!shop || !await([&] { return !userModel->pointShopList().empty(); })) return std::nullopt;
        settle();
        auto cell = std::dynamic_pointer_cast<QVPointProductCell>(shop->collectionView()->cellForItem({0, 1}));
        if (!cell || !tap(*cell->exchangeButton())) return std::nullopt;
        settle();
        auto alert = ui::AlertView::frontAlert();
        if (!alert || alert->numberOfButtons() != 2) return std::nullopt;
        return centreOnScreen(*alert->buttonAtIndex(1));
    }

    // The funds flow's type picker; answers where its confirm button is.
    std::optional<ui::Point> openTypePicker() {
        // The list this opening asks for, not one an earlier opening asked.
        const auto asked = sim->requestCount("searchMoneyRecordList");
        auto flow = std::dynamic_pointer_cast<QVFundsFlowController>(openAccountRow(QVAccountController::fundsFlowRow));
        if (!flow || !await([&] { return sim->requestCount("searchMoneyRecordList") > asked; }) || !awaitAnswers())
            return std::nullopt;
        if (!tap(*flow->tableHeaderView()->titleRecordView())) return std::nullopt;
        auto sheet = flow->typePickerController()->containerViewController();
        if (!sheet || !sheet->presentingViewController() || !sheet->pickerView()->pick(4, 0)) return std::nullopt;
        return centreOnScreen(*sheet->okButton());
    }

    // The invitation's share panel; answers where its browser entry is.
    std::optional<ui::Point> openSharePanel() {
        auto invite = std::dynamic_pointer_cast<QVMyInviteController>(openAccountRow(QVAccountController::inviteRow));
        if (!invite || !tap(*invite->inviteButton())) return std::nullopt;
        if (!await([&] { return sharePanel() != nullptr; })) return std::nullopt;
        settle();
        for (const auto& child : sharePanel()->contentView()->subviews())
            if (auto entry = std::dynamic_pointer_cast<QVShareButtton>(child)) return centreOnScreen(*entry);
        return std::nullopt;
    }

    // A wait notice over the window; answers the window's centre.
    std::optional<ui::Point> showWaitNotice() {
        QVHudHelper::showMessage("请稍候");
        settle();
        if (!ui::ProgressHud::visibleHud()) return std::nullopt;
        return centreOnScreen(*window);
    }

    std::shared_ptr<QVShareView> sharePanel() const {
        for (const auto& view : window->subviews())
            if (auto panel = std::dynamic_pointer_cast<QVShareView>(view)) return panel;
        return nullptr;
    }

    // Whether anything is still open above the app's screens.
    std::vector<std::string> openAbove() const {
        std::vector<std::string> open;
        if (ui::AlertView::frontAlert()) open.push_back("alert");
        if (ui::ProgressHud::visibleHud()) open.push_back("HUD");
        if (sharePanel()) open.push_back("share panel");
        for (auto c = rootNavigation()->presentedViewController(); c; c = c->presentedViewController())
            if (std::dynamic_pointer_cast<QVPickerContainerViewController>(c)) open.push_back("picker sheet");
        return open;
    }

    std::shared_ptr<ui::RecordingUrlOpener> opener = std::make_shared<ui::RecordingUrlOpener>();
};

// Whatever is open when the unlock screen comes closes without its action,
// whichever way the user was away; a tap where its button was sends
// nothing and opens nothing, and the unlock screen is in front.
TEST_F(UnlockInFrontTest, EverythingOpenClosesWithoutItsAction) {
    struct Open {
        const char* name;
        std::function<std::optional<ui::Point>()> open;
    };
    const std::vector<Open> opened{
        {"points exchange question", [this] { return openExchangeQuestion(); }},
        {"picker sheet", [this] { return openTypePicker(); }},
        {"share panel", [this] { return openSharePanel(); }},
        {"HUD", [this] { return showWaitNotice(); }},
    };
    struct Away {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Away> ways{
        {"background", [] { backgroundFor(300); }},
        {"focus lost",
         [] {
             ui::Application::shared().resignActive();
             advance(300);
             ui::Application::shared().becomeActive();
             settle();
         }},
    };
    for (const auto& way : ways) {
        for (const auto& thing : opened) {
            SCOPED_TRACE(testing::Message() << thing.name << ", " << way.name);
            logIn();
            const auto button = thing.open();
            ASSERT_TRUE(button) << "opened as a person opens it";
            const auto exchanges = sim->requestCount("scoreExchange");
            const auto flows = sim->requestCount("searchMoneyRecordList");

            way.leave();
            ASSERT_TRUE(inFront<QVPatternLockController>());
            EXPECT_EQ(openAbove(), std::vector<std::string>{});

            ui::InputDriver::tapScreen(*button);
            settle();
            advance(1);
            EXPECT_EQ(sim->requestCount("scoreExchange"), exchanges);
            EXPECT_EQ(sim->requestCount("searchMoneyRecordList"), flows);
            EXPECT_EQ(opener->opened(), std::vector<std::string>{});
            auto unlock = inFront<QVPatternLockController>();
            ASSERT_TRUE(unlock);
            EXPECT_TRUE(userModel->isLogin());

            // The right pattern (which also forgets the wrong try that the
            // tap may have been) brings nothing of it back.
            advance(2);
            pattern_test::drawPattern(*unlock->vGesture(), kPattern);
            ASSERT_TRUE(await([&] { return !unlock->isLoggingIn(); }));
            settle();
            ASSERT_FALSE(inFront<QVPatternLockController>());
            ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
            settle();
            EXPECT_EQ(openAbove(), std::vector<std::string>{});
            EXPECT_EQ(sim->requestCount("scoreExchange"), exchanges);
            EXPECT_EQ(opener->opened(), std::vector<std::string>{});

            userModel->logout();
            settle();
        }
    }
}

// A window left without the focus applies the return rule once the delay
// has passed, before anyone comes back, also when the machine slept
// meanwhile: the unlock screen, or without a pattern the logout and the
// home tab. A moved calendar moves nothing.
TEST_F(UnlockInFrontTest, AnUnattendedWindowLocksWhenTheDelayPasses) {
    struct Case {
        const char* name;
        bool pattern;
        std::function<void()> away;
        bool ruleApplied;
    };
    const std::vector<Case> cases{
        {"299 s", true, [] { advance(299); }, false},
        {"300 s", true, [] { advance(300); }, true},
        {"300 s, no pattern", false, [] { advance(300); }, true},
        {"a sleep of an hour, then 5 s", true, [this] { suspendThenWait(); }, true},
        {"a sleep of an hour, then 5 s, no pattern", false, [this] { suspendThenWait(); }, true},
        {"10 s, the calendar a day on", true,
         [this] {
             advance(10);
             clock->setWallTime(clock->wallNow() + 24h);
             advance(1);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.pattern);
        ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kMoreTab));
        settle();

        ui::Application::shared().resignActive();
        c.away();
        settle();
        EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::inactive);
        const bool locked = inFront<QVPatternLockController>() != nullptr;
        EXPECT_EQ(locked, c.ruleApplied && c.pattern);
        EXPECT_EQ(userModel->isLogin(), !(c.ruleApplied && !c.pattern));
        EXPECT_EQ(mainController()->selectedIndex(),
                  c.ruleApplied && !c.pattern ? QVMainController::kHomeTab : QVMainController::kMoreTab);

        ui::Application::shared().becomeActive();
        settle();
        EXPECT_EQ(inFront<QVPatternLockController>() != nullptr, locked) << "the same on return";
        auto lockFlow = rootNavigation()->presentedViewController();
        EXPECT_FALSE(lockFlow && lockFlow->presentedViewController()) << "one unlock screen";
        if (userModel->isLogin()) userModel->logout();
        settle();
    }
}

// A machine that slept with the app away comes back to the rule of the
// time it slept.
TEST_F(UnlockInFrontTest, ASleepCountsTowardsTheDelay) {
    for (const bool focusOnly : {false, true}) {
        SCOPED_TRACE(focusOnly ? "focus lost" : "background");
        logIn();
        auto& application = ui::Application::shared();
        if (focusOnly) application.resignActive();
        else application.moveToBackground();
        advance(5);
        clock->suspend(3h);
        if (focusOnly) application.becomeActive();
        else application.returnToForeground();
        settle();
        EXPECT_TRUE(inFront<QVPatternLockController>());
        userModel->logout();
        settle();
    }
}

} // namespace
