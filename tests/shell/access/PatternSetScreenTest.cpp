/*
 * Tests of the pattern set-up screen inside the running app, with a logged-in user. The fixture
 * either pushes the controller onto the app's own navigation stack or pushes it onto a flow
 * presented over the main tab controller, with plain screens beneath so pops can be observed.
 * Drawings are simulated as drags across the gesture grid, and each one is followed by a settle.
 * Timed resets are stepped with pattern_test::advance on the main run loop. The assertions read
 * the hint label, the thumbnail tiles, the lock settings, the navigation stacks and the selected
 * tab.
 */
#include "PatternTest.h"

#include "shell/access/QVGestureView.h"
#include "shell/access/QVPatternLockThumbnail.h"
#include "shell/access/QVPatternSetController.h"

#include "core/foundation/QVSettings.h"
#include "core/foundation/view/QVColor.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "AccessAppTest.h"

#include <gtest/gtest.h>

namespace {

using Tags = std::vector<std::int64_t>;
using pattern_test::drawPattern;
using Stack = std::vector<std::shared_ptr<ui::ViewController>>;

// The hint colour after an accepted first drawing, while the screen waits for the repeat.
const ui::Color kHintGrey = QVColorFromRGB(0x55, 0x55, 0x55);
// The hint colour after a drawing that is too short or does not match the first one.
const ui::Color kErrorRed = QVColorFromRGB(254, 82, 92);

class PatternSetScreenTest : public access_test::AccessAppTest {
protected:
    // The login must complete before the tab controller and root navigation are fetched. The await
    // returns false if login never completes, and the ASSERT then stops the test. The same number
    // is also saved to settings as the user's phone number.
    void SetUp() override {
        AppTest::SetUp();
        // A pattern is set up for the logged-in user only.
        userModel->onUserLogin("13800138000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        settle();
        QVSettings::saveUserPhonenumber("13800138000");
        tabs = mainController();
        appNav = rootNavigation();
    }

    // Builds the controller without showing it. The canJumpOver setter also works after
    // construction, because turning it off later removes the skip item.
    std::shared_ptr<QVPatternSetController> makeSetUp(std::int64_t jumpType, bool canJumpOver) {
        auto setUp = std::make_shared<QVPatternSetController>();
        setUp->setJumpType(jumpType);
        setUp->setCanJumpOver(canJumpOver);
        return setUp;
    }

    // The set-up pushed on the app's own stack above `below`.
    std::shared_ptr<QVPatternSetController> pushSetUp(std::int64_t jumpType, bool canJumpOver, const Stack& below = {}) {
        // The screens in `below` are pushed in order above the root, which is the tab controller.
        // With one screen in `below`, the stack becomes tabs, that screen, then the set-up.
        for (const auto& screen : below) appNav->pushViewController(screen, false);
        auto setUp = makeSetUp(jumpType, canJumpOver);
        appNav->pushViewController(setUp, false);
        settle();
        return setUp;
    }

    // The set-up on top of a flow presented over the app, above `below`.
    std::shared_ptr<QVPatternSetController> presentSetUp(std::int64_t jumpType, bool canJumpOver,
                                                         const Stack& below) {
        // `below` must hold at least one screen, because its first screen becomes the presented
        // flow's root. The rest are pushed on top of it, and the set-up goes last.
        auto flow = std::make_shared<QVNavigationController>(below.front());
        for (std::size_t i = 1; i < below.size(); ++i) flow->pushViewController(below[i], false);
        tabs->presentViewController(flow, false);
        auto setUp = makeSetUp(jumpType, canJumpOver);
        flow->pushViewController(setUp, false);
        settle();
        return setUp;
    }

    // drawPattern maps tags 1 to 9 onto tile indices 0 to 8. The settle lets the controller react
    // to the drag before anything is asserted.
    static void draw(const QVPatternSetController& setUp, const Tags& tags) {
        drawPattern(*setUp.vGesture(), tags);
        settle();
    }

    static std::string hint(const QVPatternSetController& setUp) { return setUp.lbHint()->text(); }

    std::shared_ptr<QVMainController> tabs;
    std::shared_ptr<QVNavigationController> appNav;
};

// Covers two cases: a drawing of three tiles, and a touch that hits no tile. Both must give the
// same refusal, and neither may leave a first drawing behind.
TEST_F(PatternSetScreenTest, AFirstDrawingOfFewerThanFourTilesIsRefusedAndClearedAfterAMoment) {
    auto setUp = pushSetUp(0, false);
    EXPECT_EQ(setUp->title(), base::localized("str_more_set_pattern_lock"));
    EXPECT_EQ(hint(*setUp), base::localized("hint_patternLock_draw"));
    EXPECT_TRUE(setUp->resetButton()->isHidden());

    // An empty Tags value marks the no-tile case. drawPattern cannot express it, because an empty
    // path has no points.
    for (const Tags& tooShort : {Tags{1, 2, 3}, Tags{}}) {
        if (tooShort.empty()) {
            // A finger that touches no tile.
            ui::InputDriver::drag(*setUp->vGesture(), {{50, 50}, {51, 51}});
            settle();
        } else {
            draw(*setUp, tooShort);
        }
        // The trace is set after the drawing, so it labels only the assertions that follow it.
        SCOPED_TRACE(testing::Message() << tooShort.size() << " tiles");
        EXPECT_EQ(hint(*setUp), base::localized("hint_patternLock_draw_error"));
        EXPECT_EQ(setUp->lbHint()->textColor(), kErrorRed);
        EXPECT_TRUE(setUp->lbHint()->layer().animationForKey("shake"));
        EXPECT_EQ(setUp->vGesture()->lockStatus(), QVGestureView::lockStatusError);
        EXPECT_FALSE(setUp->tempPassword());
        EXPECT_FALSE(setUp->resetButton()->isHidden());
        // The error state must last exactly 0.3 s. It still holds at 0.29 s and is cleared at 0.29
        // + 0.01 = 0.30 s, together with the grid selection.
        pattern_test::advance(0.29);
        EXPECT_EQ(setUp->vGesture()->lockStatus(), QVGestureView::lockStatusError);
        pattern_test::advance(0.01);
        EXPECT_EQ(setUp->vGesture()->lockStatus(), QVGestureView::lockStatusNormal);
        EXPECT_TRUE(setUp->vGesture()->selectedTiles().empty());
    }
    EXPECT_FALSE(QVSettings::hasLockPassword());
    // A refused drawing must not light any tile of the thumbnail.
    for (const auto& tile : setUp->lockThumbnail()->tiles()) EXPECT_EQ(tile->status(), QVTouchTile::statusNormal);
}

// The lock starts switched off. One plain screen sits below the set-up, so the pop to the root is
// visible: the stack goes from tabs, screen, set-up to tabs alone.
TEST_F(PatternSetScreenTest, TwoEqualDrawingsStoreThePatternAndSwitchTheLockOn) {
    QVSettings::switchPatternLock(false);
    auto setUp = pushSetUp(0, false, {std::make_shared<ui::ViewController>()});

    draw(*setUp, {1, 2, 3, 6});
    // The temporary password is the tags joined as digits, so {1,2,3,6} becomes "1236". The grid
    // is cleared at once, while the thumbnail keeps the drawing.
    EXPECT_EQ(setUp->tempPassword(), "1236");
    EXPECT_EQ(hint(*setUp), base::localized("hint_patternLock_draw_again"));
    EXPECT_EQ(setUp->lbHint()->textColor(), kHintGrey);
    EXPECT_TRUE(setUp->vGesture()->selectedTiles().empty()) << "cleared at once";
    // Tags 1, 2, 3 and 6 are tile indices 0, 1, 2 and 5. Only those four thumbnail tiles may be
    // selected.
    for (int k = 0; k < 9; ++k) {
        const bool drawn = k == 0 || k == 1 || k == 2 || k == 5;
        EXPECT_EQ(setUp->lockThumbnail()->tiles()[k]->status(),
                  drawn ? QVTouchTile::statusSelected : QVTouchTile::statusNormal);
    }
    EXPECT_FALSE(QVSettings::hasLockPassword()) << "nothing stored after one drawing";

    // Three tiles here give the mismatch hint, not the too-short hint, because the second drawing
    // is compared with the first.
    draw(*setUp, {1, 2, 3});
    EXPECT_EQ(hint(*setUp), base::localized("hint_patternLock_draw_diffrent"));
    EXPECT_EQ(setUp->lbHint()->textColor(), kErrorRed);
    EXPECT_EQ(setUp->tempPassword(), "1236") << "the next drawing is compared with the same first one";
    EXPECT_FALSE(QVSettings::hasLockPassword());
    // Lets the 0.3 s error state run out before the matching drawing.
    pattern_test::advance(0.3);

    draw(*setUp, {1, 2, 3, 6});
    EXPECT_EQ(QVSettings::getLockPassword(), "1236");
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
    EXPECT_EQ(appNav->viewControllers(), (Stack{tabs})) << "jump type 0 pops to the root";
}

// Tapping reset after a first drawing drops the temporary password, hides the button again and
// clears the thumbnail. The next drawing then counts as a first drawing.
TEST_F(PatternSetScreenTest, ResetStartsOverFromTheFirstDrawing) {
    auto setUp = pushSetUp(0, false);
    draw(*setUp, {1, 5, 9, 6});
    ASSERT_TRUE(ui::InputDriver::tap(*setUp->resetButton()));
    settle();
    EXPECT_FALSE(setUp->tempPassword());
    EXPECT_TRUE(setUp->resetButton()->isHidden());
    EXPECT_EQ(hint(*setUp), base::localized("hint_patternLock_draw"));
    for (const auto& tile : setUp->lockThumbnail()->tiles()) EXPECT_EQ(tile->status(), QVTouchTile::statusNormal);

    draw(*setUp, {7, 8, 9, 6});
    EXPECT_EQ(setUp->tempPassword(), "7896") << "a new first drawing";
}

// Each row is one jump type and one place for the set-up. The row gives the expected presented
// state, the app stack size and the selected tab after two equal drawings.
TEST_F(PatternSetScreenTest, ASuccessfulSetUpLeavesAsItsJumpTypeSays) {
    enum class Where { appStack, presentedFlow };
    struct Case {
        const char* name;
        std::int64_t jumpType;
        Where where;
        // The presented-flow rows get one extra screen, which becomes the flow's root.
        std::size_t screensBelow; // between the root (tabs or the flow's first screen) and the set-up
        bool dismissed;
        std::size_t appStackAfter;
        std::size_t selectedTab;
    } const cases[] = {
        {"0: lock switched on in password management", 0, Where::appStack, 1, false, 1, 1},
        {"1: after a login pushed in the app's stack", 1, Where::appStack, 2, false, 1, 0},
        {"1: after a login on the unlock screen", 1, Where::presentedFlow, 1, true, 1, 1},
        {"3: after a login in the login flow", 3, Where::presentedFlow, 0, true, 1, 2},
        {"3: after a login pushed in the app's stack", 3, Where::appStack, 2, false, 1, 2},
        {"4: after the old pattern", 4, Where::appStack, 2, false, 1, 1},
        {"any other", 7, Where::appStack, 1, false, 1, 1},
    };
    // Every case starts on tab 1 and ends by popping the app stack to its root, so no case
    // inherits another's stack.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->showTab(1);
        Stack below;
        // For example, jump type 3 in the login flow has zero screens below, so `below` holds only
        // the flow's root. The app-stack rows with 2 build the stack tabs, a, b, set-up.
        for (std::size_t i = 0; i < c.screensBelow + (c.where == Where::presentedFlow ? 1 : 0); ++i)
            below.push_back(std::make_shared<ui::ViewController>());
        auto setUp = c.where == Where::appStack ? pushSetUp(c.jumpType, false, below)
                                                : presentSetUp(c.jumpType, false, below);
        // Two equal drawings of four tiles complete the set-up.
        draw(*setUp, {4, 5, 6, 9});
        draw(*setUp, {4, 5, 6, 9});
        EXPECT_EQ(QVSettings::getLockPassword(), "4569");
        // App-stack rows never present anything, so they expect no presented controller whatever
        // `dismissed` holds.
        EXPECT_EQ(tabs->presentedViewController() == nullptr, c.dismissed || c.where == Where::appStack);
        EXPECT_EQ(appNav->viewControllers().size(), c.appStackAfter);
        EXPECT_EQ(tabs->selectedIndex(), c.selectedTab);
        EXPECT_EQ(tabs->navigationItem().title(), QVMainController::titleForTab(c.selectedTab))
            << "the selected tab's title";
        // Jump type 3 also sets the tab controller's own title to the account string.
        if (c.jumpType == 3) {
            EXPECT_EQ(tabs->title(), base::localized("str_title_account"));
        }
        appNav->popToRootViewController(false);
        settle();
    }
}

// A pattern saved beforehand must be wiped by skipping. The screen is the only one in a presented
// login flow, and it has no left item and a hidden back button, so the skip item is the only way
// off it.
TEST_F(PatternSetScreenTest, SkippingLeavesTheLockOffAndOpensTheAccountTab) {
    QVSettings::saveLockPassword("1478");
    auto login = std::make_shared<ui::ViewController>();
    auto setUp = presentSetUp(3, true, {login});
    ASSERT_TRUE(setUp->navigationItem().rightBarButtonItem());
    EXPECT_EQ(setUp->navigationItem().rightBarButtonItem()->title(), base::localized("str_jump_over"));
    EXPECT_FALSE(setUp->navigationItem().leftBarButtonItem()) << "no way back";
    EXPECT_TRUE(setUp->navigationItem().hidesBackButton());

    setUp->navigationItem().rightBarButtonItem()->trigger();
    settle();
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_EQ(QVSettings::getLockPassword(), "");
    EXPECT_FALSE(QVSettings::hasLockPassword());
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(tabs->title(), base::localized("str_title_account"));
    EXPECT_FALSE(tabs->presentedViewController()) << "the login flow is gone";

    // Without skipping allowed the item goes.
    auto fixed = makeSetUp(0, true);
    // Turning skipping off after construction must remove the item, not only leave it out when the
    // controller is first built.
    fixed->setCanJumpOver(false);
    EXPECT_FALSE(fixed->navigationItem().rightBarButtonItem());
}

// With jump type 1 on the app's stack, skipping pops every screen back to the tabs and selects tab
// 2.
TEST_F(PatternSetScreenTest, SkippingInTheAppsOwnStackReturnsToTheTabs) {
    auto setUp = pushSetUp(1, true, {std::make_shared<ui::ViewController>()});
    setUp->navigationItem().rightBarButtonItem()->trigger();
    settle();
    EXPECT_EQ(appNav->viewControllers(), (Stack{tabs})) << "not left on a screen without a way back";
    EXPECT_EQ(tabs->selectedIndex(), 2u);
}

// With jump type 4, the left item pops past the screen directly below, so tabs, management,
// screen, set-up becomes tabs, management. When fewer screens lie beneath, as in the presented
// flow, it pops to the flow's root.
TEST_F(PatternSetScreenTest, AfterTheOldPatternBackLeadsToThePasswordManagementPage) {
    auto management = std::make_shared<ui::ViewController>();
    auto setUp = pushSetUp(4, false, {management, std::make_shared<ui::ViewController>()});
    ASSERT_TRUE(setUp->navigationItem().leftBarButtonItem());
    setUp->navigationItem().leftBarButtonItem()->trigger();
    settle();
    EXPECT_EQ(appNav->viewControllers(), (Stack{tabs, management}));

    // A stack without a page beneath: back to the root.
    auto flow = std::make_shared<QVNavigationController>(std::make_shared<ui::ViewController>());
    tabs->presentViewController(flow, false);
    auto lone = makeSetUp(4, false);
    flow->pushViewController(lone, false);
    settle();
    lone->navigationItem().leftBarButtonItem()->trigger();
    settle();
    EXPECT_EQ(flow->viewControllers().size(), 1u);
}

// Frames for a 375-point-wide screen, matching the hint label's width. Each element is centred:
// the grid at x (375 − 255) / 2 = 60, the thumbnail at (375 − 40) / 2 = 167.5, and the reset
// button at (375 − 200) / 2 = 87.5.
TEST_F(PatternSetScreenTest, LayoutFollowsTheScreenSize) {
    auto setUp = pushSetUp(0, false);
    EXPECT_EQ(setUp->vGesture()->frame(), (ui::Rect{60, 188, 255, 255}));
    EXPECT_EQ(setUp->lockThumbnail()->frame(), (ui::Rect{167.5, 50, 40, 40}));
    EXPECT_EQ(setUp->lbHint()->frame(), (ui::Rect{0, 129, 375, 18}));
    EXPECT_EQ(setUp->resetButton()->frame(), (ui::Rect{87.5, 515, 200, 30}));
    EXPECT_EQ(setUp->view()->backgroundColor(), QVColorFromRGB(251, 250, 249));
}

} // namespace
