/*
 * Tests ShownViews: the front-most shown view that matches a predicate, and the on-screen
 * rectangles that the kit's own overlays cover over a given view. The first test builds two
 * overlapping tagged trees and applies changes one after another, checking which view is found
 * after each. The second puts a page under a bar and shows one overlay at a time: keyboard, toast,
 * HUD, alert or a front window. It compares overlaysOver with the expected rectangles, then hides
 * the overlay and expects none left.
 */
#include "UiTest.h"

#include "platform/ui/AlertBox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

class ShownViewsTest : public UiTest {};

// The front-most match is the last subview drawn, deepest first; what does
// not show (hidden, or transparent to 1 %) hides its whole subtree.
TEST_F(ShownViewsTest, TheFrontMostMatchSkipsWhatDoesNotShow) {
    auto back = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto backChild = std::make_shared<View>(Rect{0, 0, 10, 10});
    auto front = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto frontChild = std::make_shared<View>(Rect{0, 0, 10, 10});
    back->setTag(1);
    backChild->setTag(1);
    front->setTag(1);
    frontChild->setTag(1);
    back->addSubview(backChild);
    front->addSubview(frontChild);
    window->addSubview(back);
    // Front is added after back, so front and its child are drawn over back's tree.
    window->addSubview(front);
    const auto tagged = [](View& view) { return view.tag() == 1; };

    struct Case {
        const char* what;
        std::function<void()> change;
        View* found;
    };
    const std::vector<Case> cases{
        {"all shown: the front view's child", [] {}, frontChild.get()},
        {"that child hidden: the front view", [&] { frontChild->setHidden(true); }, front.get()},
        {"the front view transparent", [&] { front->setAlpha(0.01); }, backChild.get()},
        {"the front view nearly so", [&] { front->setAlpha(0.02); }, front.get()},
        {"the window hidden", [&] { window->setHidden(true); }, nullptr},
    };
    // The changes are never undone, so each case builds on the ones before. At alpha 0.01 the
    // front view hides its subtree and the search falls to backChild. At 0.02 front shows again,
    // but its child is still hidden, so front itself is found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(ShownViews::frontMost(*window, tagged), c.found);
    }
}

// A page between the navigation bar and the bottom of the screen: what the
// kit paints over it is what a widget in its place has to leave to the
// kit (the keyboard, a toast, a HUD's box, an alert's panel).
TEST_F(ShownViewsTest, OverlaysOverAViewAreThePlacesTheKitPaintsOverIt) {
    const Rect screen = Screen::main().bounds();
    // The page starts at y 64, just under the 64-point bar.
    auto page = std::make_shared<View>(Rect{0, 64, screen.size.width, screen.size.height - 64});
    auto bar = std::make_shared<View>(Rect{0, 0, screen.size.width, 64});
    window->addSubview(page);
    window->addSubview(bar);

    struct Case {
        const char* what;
        std::function<std::vector<Rect>()> show; // the places expected
        std::function<void()> hide;
    };
    // These are declared outside the cases so that the show and hide lambdas, which capture by
    // reference, share the same alert and window.
    std::shared_ptr<AlertView> alert;
    std::shared_ptr<Window> front;
    const std::vector<Case> cases{
        {"nothing", [] { return std::vector<Rect>{}; }, [] {}},
        {"the keyboard",
         [] {
             Keyboard::shared().show();
             // The keyboard's own frame is the place expected to be covered.
             return std::vector<Rect>{Keyboard::shared().frame()};
         },
         [] { Keyboard::shared().hide(); }},
        {"a toast",
         [] { return std::vector<Rect>{ShownViews::onScreen(*Toast::show("已复制", 1.25))}; },
         [] { advance(2); }},
        {"a HUD over the page: its box only",
         [&] {
             auto hud = ProgressHud::showHUDAddedTo(*page, false);
             // Laying out the HUD first places its box, so the box's on-screen rectangle is final
             // when read.
             hud->layoutIfNeeded();
             return std::vector<Rect>{ShownViews::onScreen(*hud->box())};
         },
         [&] { ProgressHud::hideHUDForView(*page, false); }},
        {"a HUD on the bar, away from the page",
         [&] {
             auto hud = ProgressHud::showHUDAddedTo(*bar, false);
             // The box spans y 10 to 50 inside the bar and so stays above the page, which starts
             // at 64; nothing over the page is expected.
             hud->box()->setFrame({10, 10, 40, 40});
             return std::vector<Rect>{};
         },
         [&] { ProgressHud::hideHUDForView(*bar, false); }},
        {"an alert: its panel, not its dimming",
         [&] {
             alert = std::make_shared<AlertView>("提示", "确定退出？", std::weak_ptr<AlertViewDelegate>{}, "取消");
             alert->show();
             alert->window()->layoutIfNeeded();
             // The panel is the AlertBox inside the alert's window. The dimming around it is not
             // expected among the overlays.
             View* panel = ShownViews::frontMost(*alert->window(),
                                                 [](View& v) { return dynamic_cast<AlertBox*>(&v) != nullptr; });
             EXPECT_TRUE(panel);
             return panel ? std::vector<Rect>{ShownViews::onScreen(*panel)} : std::vector<Rect>{};
         },
         [&] { AlertView::resetForTesting(); }},
        {"a window in front with no panel: all of it",
         [&] {
             front = std::make_shared<Window>();
             // A window at alert level with no AlertBox in it counts as covering the whole screen.
             front->setWindowLevel(Window::levelAlert);
             front->makeKeyAndVisible();
             return std::vector<Rect>{screen};
         },
         [&] { front->setHidden(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = c.show();
        EXPECT_EQ(ShownViews::overlaysOver(*page), expected);
        // Hiding must leave no overlay behind before the next case. The toast is cleared by
        // advancing the clock past its 1.25-second display.
        c.hide();
        EXPECT_TRUE(ShownViews::overlaysOver(*page).empty());
    }
    // A view that is in no window is covered by nothing.
    EXPECT_TRUE(ShownViews::overlaysOver(View({0, 0, 10, 10})).empty()) << "in no window";
}

} // namespace
} // namespace ui
