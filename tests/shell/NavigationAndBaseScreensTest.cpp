/*
 * Tests of the shell's navigation controller, the shared presentations in `QVPresentations` and
 * the base screens. `NavigationTest::stackOf` shows a `QVNavigationController` holding the
 * requested number of `QVBaseViewController` screens, pushing all but the first without animation
 * and settling once. The tests then check the back button, swipe-back, the bar's look, which flows
 * the presentations return and present, and which results make `handleUserNotLogin` open the login
 * flow. `BaseScreenTest` checks how the empty view is made, placed, reused and removed, and how
 * long the text notice stays, moving time with `advance`.
 */
#include "tests/shell/ShellTest.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "shell/QVBaseTableController.h"
#include "shell/QVBaseViewController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPlaceholderController.h"
#include "shell/QVPresentations.h"

#include <vector>

namespace {

class NavigationTest : public ShellTest {
protected:
    std::shared_ptr<QVNavigationController> stackOf(std::size_t screens) {
        auto nav = show(std::make_shared<QVNavigationController>(std::make_shared<QVBaseViewController>()));
        // The count includes the root screen, so 0 and 1 both give a stack of one because the loop
        // starts at 1.
        for (std::size_t i = 1; i < screens; ++i) nav->pushViewController(std::make_shared<QVBaseViewController>(), false);
        settle();
        return nav;
    }
};

// The back button and the swipe back, on a stack of one screen and of two.
TEST_F(NavigationTest, BackButtonAndSwipeBackByStackSize) {
    struct Case {
        std::size_t screens;
        bool backButton;
        std::size_t afterSwipe;
    };
    // One screen: no back button, the bottom bar is not hidden, and swipe-back leaves the stack at
    // 1. Two screens: the top gets a back button named "back", hides the bottom bar, and
    // swipe-back pops to 1.
    for (const Case& c : std::vector<Case>{{1, false, 1}, {2, true, 1}}) {
        SCOPED_TRACE(c.screens);
        auto nav = stackOf(c.screens);
        auto top = nav->topViewController();
        const auto back = top->navigationItem().leftBarButtonItem();
        EXPECT_EQ(back != nullptr, c.backButton);
        EXPECT_EQ(top->hidesBottomBarWhenPushed(), c.backButton);
        if (back) {
            EXPECT_EQ(back->image()->name(), "back");
        }
        ui::ControllerDriver::swipeBack(*nav);
        settle();
        EXPECT_EQ(nav->viewControllers().size(), c.afterSwipe);
    }
}

TEST_F(NavigationTest, BackButtonPopsTheTopScreen) {
    auto nav = stackOf(3);
    // Tapping back on the third of three screens pops to two. The new top still has a back button
    // because it is not the root.
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*nav->topViewController()->navigationItem().leftBarButtonItem()));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_NE(nav->topViewController()->navigationItem().leftBarButtonItem(), nullptr);
}

TEST_F(NavigationTest, BarTakesTheAppLook) {
    auto nav = stackOf(1);
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->barTintColor(), QVNavigationController::barColor());
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->tintColor(), ui::Color::whiteColor());
}

// The shared presentations: what is presented, from where, with which inputs.
TEST_F(NavigationTest, SharedPresentations) {
    auto nav = stackOf(2);
    auto screen = nav->topViewController();

    auto login = QVPresentations::presentLogin(*screen);
    settle();
    ASSERT_NE(login, nullptr);
    // The login flow is presented from the pushed screen, yet the navigation controller is the one
    // that ends up holding it as its presented controller.
    EXPECT_EQ(nav->presentedViewController(), login);
    auto loginNav = std::dynamic_pointer_cast<QVNavigationController>(login);
    ASSERT_NE(loginNav, nullptr);
    EXPECT_EQ(loginNav->topViewController()->storyboardIdentifier(), "login");
    // The first screen of a presented flow has no back button.
    EXPECT_EQ(loginNav->topViewController()->navigationItem().leftBarButtonItem(), nullptr);
    // A presenter that already presents shows nothing more.
    EXPECT_EQ(QVPresentations::presentAuthentication(*screen), nullptr);
    login->dismissViewController(false);
    settle();

    // Once the login flow is dismissed, the presenter is free again. The authentication flow's top
    // screen is a placeholder of type 1; the charge flow's top screen is a placeholder of type 2
    // that carries the amount passed in (12345).
    auto auth = std::dynamic_pointer_cast<ui::NavigationController>(QVPresentations::presentAuthentication(*screen));
    settle();
    ASSERT_NE(auth, nullptr);
    auto authScreen = std::dynamic_pointer_cast<QVPlaceholderController>(auth->topViewController());
    ASSERT_NE(authScreen, nullptr);
    EXPECT_EQ(authScreen->type(), 1);
    EXPECT_EQ(authScreen->storyboardIdentifier(), "authentication");
    auth->dismissViewController(false);
    settle();

    auto charge = std::dynamic_pointer_cast<ui::NavigationController>(QVPresentations::presentCharge(*screen, 12345));
    settle();
    ASSERT_NE(charge, nullptr);
    auto chargeScreen = std::dynamic_pointer_cast<QVPlaceholderController>(charge->topViewController());
    ASSERT_NE(chargeScreen, nullptr);
    EXPECT_EQ(chargeScreen->type(), 2);
    EXPECT_EQ(chargeScreen->chargeMoney(), 12345);
}

TEST_F(NavigationTest, MissingSceneShowsNothing) {
    // With no storyboards registered, the login scene cannot be found: `presentLogin` returns null
    // and nothing is presented.
    ui::Storyboard::resetForTesting();
    auto nav = stackOf(1);
    EXPECT_EQ(QVPresentations::presentLogin(*nav->topViewController()), nullptr);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// -6 opens the login flow; no other result does.
TEST_F(NavigationTest, NotLoggedInOpensLoginOnly) {
    // Each result gets a fresh stack, so a flow presented by an earlier case cannot block a later
    // one. Of the listed values, only -6 presents anything.
    for (std::int64_t result : {0, -1, -2, -5, -10, 6, -6}) {
        SCOPED_TRACE(result);
        auto nav = stackOf(1);
        auto base = std::dynamic_pointer_cast<QVBaseViewController>(nav->topViewController());
        base->handleUserNotLogin(result);
        settle();
        EXPECT_EQ(nav->presentedViewController() != nullptr, result == -6);
    }
    // The table-based base screen handles -6 the same way, presenting over its navigation
    // controller.
    auto table = std::make_shared<QVBaseTableController>();
    show(std::make_shared<QVNavigationController>(table));
    table->handleUserNotLogin(-6);
    settle();
    EXPECT_NE(table->navigationController()->presentedViewController(), nullptr);
}

class BaseScreenTest : public ShellTest {};

TEST_F(BaseScreenTest, EmptyViewIsMadeOnceAndPlacedOverTheScreen) {
    auto screen = std::make_shared<QVBaseViewController>();
    show(screen);
    screen->showEmptyView();
    auto empty = screen->emptyView();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->superview(), screen->view().get());
    EXPECT_EQ(screen->view()->subviews().back(), empty);
    const ui::Rect f = screen->view()->frame();
    // The empty view starts at x 0 and at the view's y, takes the full width, and is 158 shorter
    // than the view. For example, a view of 375×667 at y 0 gives {0, 0, 375, 509}. It is added as
    // the last, topmost subview.
    EXPECT_EQ(empty->frame(), (ui::Rect{{0, f.origin.y}, {f.size.width, f.size.height - 158}}));
    screen->hideEmptyView();
    EXPECT_EQ(empty->superview(), nullptr);
    // Showing again after a hide reuses the same view object. The double hide that follows is run
    // with the view already removed.
    screen->showEmptyView();
    EXPECT_EQ(screen->emptyView(), empty);
    screen->hideEmptyView();
    screen->hideEmptyView();

    auto table = std::make_shared<QVBaseTableController>();
    show(table);
    table->showEmptyView();
    ASSERT_NE(table->emptyView(), nullptr);
    // On the table screen, the empty view takes the table view's frame instead of the rule above.
    EXPECT_EQ(table->emptyView()->frame(), table->tableView()->frame());
}

TEST_F(BaseScreenTest, EmptyViewWithoutItsNibShowsNothing) {
    // With no nibs registered, `showEmptyView` makes no view, and `hideEmptyView` is run with
    // nothing to remove.
    ui::Nib::resetForTesting();
    auto screen = std::make_shared<QVBaseViewController>();
    show(screen);
    screen->showEmptyView();
    screen->hideEmptyView();
    EXPECT_EQ(screen->emptyView(), nullptr);
}

TEST_F(BaseScreenTest, TextNoticeShowsForTwoSeconds) {
    auto screen = std::make_shared<QVBaseViewController>();
    show(screen);
    screen->showAlertViewWithMessage("提示");
    auto hud = ui::ProgressHud::HUDForView(*screen->view());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), ui::ProgressHud::Mode::text);
    EXPECT_EQ(hud->labelText(), "提示");
    EXPECT_EQ(hud->labelFont(), ui::Font::system(13));
    // At 1.9 s the notice is still shown. After another 0.1 s plus the HUD's fade time it is gone
    // from the view, so it stays 2 s before fading.
    advance(1.9);
    EXPECT_TRUE(hud->isShown());
    advance(0.1 + ui::ProgressHud::fadeDuration);
    EXPECT_EQ(ui::ProgressHud::HUDForView(*screen->view()), nullptr);
}

} // namespace
