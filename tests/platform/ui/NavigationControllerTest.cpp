/*
 * Tests NavigationController through ControllerTest's recording screens, whose lifecycle calls are
 * logged as strings and drained by take(). The tests check how push, pop and their variants order
 * the appear and disappear callbacks. Animated transitions finish only once advance() passes
 * transitionDuration. They also cover the bar showing the top screen's item and buttons, bar
 * hiding, the shared bar appearance, the interactive back swipe, and tab bars hidden by pushed
 * screens. Each take() returns only what was logged since the one before.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "tests/platform/ui/ControllerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

class NavigationControllerTest : public ControllerTest {};

TEST_F(NavigationControllerTest, RootAppearsWithTheWindow) {
    auto a = screen("A");
    auto navigation = std::make_shared<NavigationController>(a);
    window->setRootViewController(navigation);
    // Becoming the root loads A and shows it without animation.
    EXPECT_THAT(take(), ElementsAre("A viewDidLoad", "A willAppear", "A didAppear"));
    EXPECT_EQ(a->navigationController(), navigation);
    // Hiding the window makes the visible screen disappear.
    window->setHidden(true);
    EXPECT_THAT(take(), ElementsAre("A willDisappear", "A didDisappear"));
}

TEST_F(NavigationControllerTest, PushRunsTheOverrideFirstAndEndsTheTransitionOnTheClock) {
    auto a = screen("A"), b = screen("B");
    auto navigation = showNavigation(a);
    bool backItemBeforeLoad = false;
    // Runs inside B's viewDidLoad, so it captures whether B's back item already existed at that
    // moment.
    b->onViewDidLoad = [&] { backItemBeforeLoad = b->navigationItem().leftBarButtonItem() != nullptr; };
    bool completed = false;

    // The test expects "push B" to be logged by the recording subclass's override before anything
    // the base push does.
    navigation->pushViewController(b, true, [&] { completed = true; });

    // The will-callbacks come at once; the did-callbacks and the completion wait for the clock.
    EXPECT_THAT(take(), ElementsAre("push B", "B viewDidLoad", "A willDisappear animated", "B willAppear animated"));
    EXPECT_TRUE(backItemBeforeLoad);
    EXPECT_FALSE(completed);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a, b));
    advance(NavigationController::transitionDuration);
    EXPECT_THAT(take(), ElementsAre("A didDisappear animated", "B didAppear animated"));
    EXPECT_TRUE(completed);
    EXPECT_EQ(b->navigationController(), navigation);
    // Once the push ends, A's view has left the window.
    EXPECT_FALSE(a->view()->window());
}

TEST_F(NavigationControllerTest, PopMirrorsThePush) {
    auto a = screen("A"), b = screen("B");
    auto navigation = showNavigation(a);
    navigation->pushViewController(b, false);
    take();

    bool completed = false;
    // Without animation the whole pop happens within the call: both will-callbacks, then both
    // did-callbacks, then the completion.
    EXPECT_EQ(navigation->popViewController(false, [&] { completed = true; }), b);

    EXPECT_THAT(take(), ElementsAre("B willDisappear", "A willAppear", "B didDisappear", "A didAppear"));
    EXPECT_TRUE(completed);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
    // A popped screen no longer points at the navigation controller.
    EXPECT_EQ(b->navigationController(), nullptr);
}

TEST_F(NavigationControllerTest, PopToRootSkipsTheScreensInBetween) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    auto navigation = showNavigation(a);
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    take();

    // Returns the popped screens from bottom to top. Only C, the shown one, and A get callbacks; B
    // gets none.
    EXPECT_THAT(navigation->popToRootViewController(true), ElementsAre(b, c));
    EXPECT_THAT(take(), ElementsAre("C willDisappear animated", "A willAppear animated"));
    advance(NavigationController::transitionDuration);
    EXPECT_THAT(take(), ElementsAre("C didDisappear animated", "A didAppear animated"));
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
}

TEST_F(NavigationControllerTest, PopToAControllerNotOnTheStackDoesNothing) {
    auto a = screen("A"), b = screen("B");
    auto navigation = showNavigation(a);
    navigation->pushViewController(b, false);
    take();
    // X is not on the stack, and B is the top with nothing above it, so both calls return empty.
    EXPECT_TRUE(navigation->popToViewController(screen("X"), true).empty());
    EXPECT_TRUE(navigation->popToViewController(b, true).empty());
    // popToRoot removes B. Then the root alone remains, and popping it gives null.
    EXPECT_EQ(navigation->popToRootViewController(false).size(), 1u);
    EXPECT_EQ(navigation->popViewController(false), nullptr); // the root stays
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
}

TEST_F(NavigationControllerTest, APoppedScreenIsDestroyedOnceNothingHoldsIt) {
    auto a = screen("A");
    auto navigation = showNavigation(a);
    std::weak_ptr<RecordingController> weak;
    {
        // b goes out of scope at the brace, leaving the navigation controller as its only owner.
        auto b = screen("B");
        weak = b;
        navigation->pushViewController(b, false);
    }
    take();
    navigation->popViewController(true);
    EXPECT_FALSE(weak.expired()); // its transition still runs
    advance(NavigationController::transitionDuration);
    // Once the transition ends nothing holds B, and its destruction is logged last.
    EXPECT_TRUE(weak.expired());
    EXPECT_THAT(take(), ElementsAre("B willDisappear animated", "A willAppear animated", "B didDisappear animated",
                                    "A didAppear animated", "B destroyed"));
}

TEST_F(NavigationControllerTest, ANewTransitionEndsTheRunningOneFirst) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    auto navigation = showNavigation(a);
    navigation->pushViewController(b, true);
    // Pushing C while B's push animates finishes B's first, so A and B get their did-callbacks
    // before C loads.
    navigation->pushViewController(c, true);
    EXPECT_THAT(take(), ElementsAre("push B", "B viewDidLoad", "A willDisappear animated", "B willAppear animated",
                                    "push C", "A didDisappear animated", "B didAppear animated", "C viewDidLoad",
                                    "B willDisappear animated", "C willAppear animated"));
    advance(NavigationController::transitionDuration);
    EXPECT_THAT(take(), ElementsAre("B didDisappear animated", "C didAppear animated"));
}

TEST_F(NavigationControllerTest, OffScreenOnlyTheStackChanges) {
    auto a = screen("A"), b = screen("B");
    auto navigation = std::make_shared<NavigationController>(a);
    bool completed = false;
    // With no window, the push only changes the stack and calls the completion at once, logging
    // nothing.
    navigation->pushViewController(b, true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a, b));
    EXPECT_TRUE(take().empty());
    window->setRootViewController(navigation);
    // Only the top screen, B, loads and appears; A is not loaded.
    EXPECT_THAT(take(), ElementsAre("B viewDidLoad", "B willAppear", "B didAppear"));
}

TEST_F(NavigationControllerTest, APushedScreenAlreadyInAHierarchyIsRefused) {
    auto a = screen("A");
    auto navigation = showNavigation(a);
    // A is already the root, so the push is refused with a logged message and the stack is
    // unchanged.
    navigation->pushViewController(a, false);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
    EXPECT_TRUE(platformLogMentions("already in a hierarchy"));
}

TEST_F(NavigationControllerTest, TheBarShowsTheTopItemAndItsButtonsTakeTaps) {
    auto a = screen("A"), b = screen("B");
    a->setTitle("首页");
    int rightTaps = 0;
    auto right = std::make_shared<BarButtonItem>("编辑", BarButtonItem::Style::plain, [&](BarButtonItem&) { ++rightTaps; });
    a->navigationItem().setRightBarButtonItem(right);
    auto navigation = std::make_shared<NavigationController>(a);
    window->setRootViewController(navigation);
    auto bar = navigation->navigationBar();

    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_EQ(bar->backButton(), nullptr); // the root has none
    // tapBarButtonItem returns whether the item was shown and tapped; a disabled item takes no
    // tap.
    EXPECT_TRUE(ControllerDriver::tapBarButtonItem(*right));
    EXPECT_EQ(rightTaps, 1);
    right->setEnabled(false);
    ControllerDriver::tapBarButtonItem(*right);
    EXPECT_EQ(rightTaps, 1);

    // The back item belongs to A, the screen below, and titles the back button shown on top of B.
    a->navigationItem().setBackBarButtonItem(std::make_shared<BarButtonItem>("返回", BarButtonItem::Style::plain, nullptr));
    navigation->pushViewController(b, false);
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->currentTitle(), "返回");
    EXPECT_FALSE(ControllerDriver::tapBarButtonItem(*right)); // A's item is no longer shown
    // Title changes on the top item reach the bar at once.
    b->navigationItem().setTitle("详情");
    EXPECT_EQ(bar->titleLabel()->text(), "详情");

    b->navigationItem().setHidesBackButton(true);
    EXPECT_EQ(bar->backButton(), nullptr);
    b->navigationItem().setHidesBackButton(false);
    // The back button pops with animation, so the stack changes only after the clock passes.
    EXPECT_TRUE(ControllerDriver::tapBackButton(*navigation));
    advance(NavigationController::transitionDuration);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
}

// Holds the navigation controller weakly; once it is gone, back only counts the tap.
struct BackTarget {
    std::weak_ptr<NavigationController> navigation;
    int taps = 0;
    void back() {
        ++taps;
        if (auto n = navigation.lock()) n->popViewController(true);
    }
};

TEST_F(NavigationControllerTest, ALeftItemTakesThePlaceOfTheBackButton) {
    auto a = screen("A"), b = screen("B");
    auto navigation = showNavigation(a);
    auto target = std::make_shared<BackTarget>(BackTarget{navigation});
    auto back = BarButtonItem::withTarget("返回", target, &BackTarget::back);
    b->navigationItem().setLeftBarButtonItem(back);
    // The qualified call runs NavigationController's own push without virtual dispatch, so the
    // recording subclass's override does not run.
    navigation->NavigationController::pushViewController(b, false);
    // A left item takes the place of the back button.
    EXPECT_EQ(navigation->navigationBar()->backButton(), nullptr);
    EXPECT_TRUE(ControllerDriver::tapBarButtonItem(*back));
    advance(NavigationController::transitionDuration);
    EXPECT_EQ(target->taps, 1);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));

    target.reset(); // an item whose target has gone does nothing
    back->trigger();
}

TEST_F(NavigationControllerTest, TheBarHidesAndTheContentTakesItsPlace) {
    auto a = screen("A");
    // rectEdgeNone keeps A's view below the status bar and the navigation bar rather than under
    // them.
    a->setEdgesForExtendedLayout(rectEdgeNone);
    auto navigation = showNavigation(a);
    const double top = NavigationController::statusBarHeight + NavigationBar::height;
    EXPECT_EQ(a->view()->frame().origin.y, top);

    // The flag and A's frame change at once; the bar itself reports hidden only after
    // barHideDuration.
    navigation->setNavigationBarHidden(true, true);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(a->view()->frame().origin.y, 0);
    advance(NavigationController::barHideDuration);
    EXPECT_TRUE(navigation->navigationBar()->isHidden());

    // Without animation, the bar and the frame come back at once.
    navigation->setNavigationBarHidden(false, false);
    EXPECT_FALSE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(a->view()->frame().origin.y, top);
}

// Sets the app-wide bar appearance when it loads, as the app's navigation
// controller does.
class StyledNavigation : public NavigationController {
public:
    using NavigationController::NavigationController;
    void viewDidLoad() override {
        // appearance() returns one shared object; setting it while loading lets the bar of this
        // controller pick up its values, as the test expects.
        auto& appearance = NavigationBar::appearance();
        appearance.translucent = false;
        appearance.barTintColor = Color::rgba(51 / 255.0, 48 / 255.0, 146 / 255.0);
        appearance.titleColor = Color::whiteColor();
    }
};

TEST_F(NavigationControllerTest, TheAppearanceSetWhileLoadingReachesTheFirstBar) {
    auto a = screen("A");
    auto navigation = std::make_shared<StyledNavigation>(a);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    auto bar = navigation->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->titleLabel()->textColor(), Color::whiteColor());
    EXPECT_EQ(a->view()->frame().origin.y, NavigationController::statusBarHeight + NavigationBar::height);

    auto own = std::make_shared<NavigationBar>();
    // A value set on the bar overrides the shared appearance.
    own->setTranslucent(true); // a value set on the bar itself stays
    window->addSubview(own);
    EXPECT_TRUE(own->isTranslucent());
    // Resets the shared appearance so that later tests see defaults.
    NavigationBar::appearance() = {};
}

class BackSwipeTest : public NavigationControllerTest {
protected:
    // Each test starts with A at the root and B pushed without animation, with the log cleared.
    void SetUp() override {
        NavigationControllerTest::SetUp();
        a = screen("A");
        b = screen("B");
        navigation = showNavigation(a);
        navigation->pushViewController(b, false);
        take();
    }
    std::shared_ptr<RecordingController> a, b;
    std::shared_ptr<RecordingNavigation> navigation;
};

TEST_F(BackSwipeTest, ASwipeAcrossPopsTheTopScreen) {
    ControllerDriver::swipeBack(*navigation);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
    EXPECT_THAT(take(), ElementsAre("B willDisappear animated", "A willAppear animated", "B didDisappear animated",
                                    "A didAppear animated"));
}

TEST_F(BackSwipeTest, AShortSwipeGoesBack) {
    // A swipe of 0.3 stops short of a pop. The interactive transition starts, then reverses, so A
    // disappears again and B reappears, and the stack stays A, B.
    ControllerDriver::swipeBack(*navigation, 0.3);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a, b));
    EXPECT_THAT(take(), ElementsAre("B willDisappear animated", "A willAppear animated", "A willDisappear animated",
                                    "B willAppear animated", "A didDisappear animated", "B didAppear animated"));
    EXPECT_TRUE(b->view()->window());
    EXPECT_FALSE(a->view()->window());
}

struct Refuse : GestureRecognizerDelegate {
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST_F(BackSwipeTest, ADelegateThatRefusesKeepsTheScreen) {
    auto refuse = std::make_shared<Refuse>();
    // The delegate is asked once per swipe, and a refusal stops the swipe before any callback.
    navigation->interactivePopGestureRecognizer()->setDelegate(refuse);
    ControllerDriver::swipeBack(*navigation);
    EXPECT_EQ(refuse->asked, 1);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a, b));
    EXPECT_TRUE(take().empty());
}

TEST_F(BackSwipeTest, TheDefaultDelegateRefusesOnTheRoot) {
    // After the pop only the root is left, where the default delegate refuses the swipe.
    navigation->popViewController(false);
    take();
    ControllerDriver::swipeBack(*navigation);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
    EXPECT_TRUE(take().empty());
}

TEST_F(NavigationControllerTest, PushedScreensHideTheTabBar) {
    // Tabs inside the root navigation controller: a pushed screen covers them.
    auto tabs = std::make_shared<TabBarController>();
    // The tabs are the root screen of the navigation controller.
    tabs->setViewControllers({screen("T0"), screen("T1")});
    auto navigation = showNavigation(tabs);
    EXPECT_TRUE(ControllerDriver::isTabBarVisible(*tabs));
    auto pushed = screen("P");
    // The pushed screen's hidesBottomBarWhenPushed flag hides the tab bar beneath it.
    pushed->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(pushed, false);
    EXPECT_FALSE(ControllerDriver::isTabBarVisible(*tabs));

    // A navigation controller inside a tab: the bar hides while the pushed
    // screen is on the stack.
    auto inner = std::make_shared<NavigationController>(screen("R"));
    auto innerTabs = std::make_shared<TabBarController>();
    innerTabs->setViewControllers({inner});
    window->setRootViewController(innerTabs);
    EXPECT_TRUE(ControllerDriver::isTabBarVisible(*innerTabs));
    auto hiding = screen("H");
    hiding->setHidesBottomBarWhenPushed(true);
    inner->pushViewController(hiding, false);
    EXPECT_FALSE(ControllerDriver::isTabBarVisible(*innerTabs));
    // Popping the hiding screen shows the tab bar again.
    inner->popViewController(false);
    EXPECT_TRUE(ControllerDriver::isTabBarVisible(*innerTabs));
}

} // namespace
} // namespace ui::testing
