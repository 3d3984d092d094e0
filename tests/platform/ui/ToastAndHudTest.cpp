/*
 * Tests the toast and the progress HUD on the key window that UiTest sets up, moving the test
 * clock with advance to land just before and just on each timed edge. The toast tests check that
 * one toast shows at a time, that it leaves exactly at its duration, and that it stays in front of
 * alerts and presented screens. toastInFront decides that last point by finding what is front-most
 * at the toast's on-screen middle across the windows, from the front one back. The HUD tests cover
 * the delayed hide, the fade before removal, finding and hiding HUDs per view or everywhere, and
 * the custom-view mode.
 */
#include "UiTest.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewInspector.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

class ToastTest : public UiTest {};

TEST_F(ToastTest, ShowsOnTheKeyWindowAndGoesAfterItsDuration) {
    auto toast = Toast::show("网络错误", 1.25);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->superview(), window.get());
    EXPECT_EQ(toast->center(), window->bounds().center());
    EXPECT_FALSE(toast->isUserInteractionEnabled());
    EXPECT_EQ(ViewInspector::currentToast(), "网络错误");
    // Just short of 1.25, so the toast is still current; the next 0.001 reaches the duration
    // exactly and removes both the toast and its superview.
    advance(1.249);
    EXPECT_EQ(ViewInspector::currentToast(), "网络错误");
    advance(0.001);
    EXPECT_EQ(ViewInspector::currentToast(), std::nullopt);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ToastTest, ANewToastReplacesTheOneShown) {
    Toast::show("first", 1.25);
    advance(1.0);
    Toast::show("second", 1.25, ToastPosition::bottom);
    // Only the second toast's text is visible, so the first is not left fading beside it.
    EXPECT_EQ(ViewInspector::visibleTexts(*window), (std::vector<std::string>{"second"}));
    // The second toast was shown at 1.0, so a timer left over from the first would end it at 1.25;
    // at 2.0 it is still up, and it ends at 2.25, its own full 1.25.
    advance(1.0);
    EXPECT_EQ(ViewInspector::currentToast(), "second") << "the first toast's time does not end the second";
    advance(0.25);
    EXPECT_EQ(ViewInspector::currentToast(), std::nullopt);
}

// With the only window hidden there is no key window, so show returns null instead of a toast.
TEST_F(ToastTest, NothingWithoutAKeyWindow) {
    window->setHidden(true);
    EXPECT_EQ(Toast::show("lost", 1.25), nullptr);
}

// Whether a person sees the toast: it is on screen and the front-most
// thing at its middle belongs to it (before it fades).
bool toastInFront(const std::string& text) {
    // No current toast, a toast with other text, or a toast not on a window counts as not seen.
    auto toast = Toast::current();
    if (!toast || toast->text() != text || !toast->window()) return false;
    // The middle is taken in screen coordinates so that views in different windows can be tested
    // against one point.
    const Point middle = ShownViews::onScreen(*toast).center();
    const auto windows = Application::shared().windows();
    // Windows are walked from the end of the list to the start, the end being taken as the front.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        View* front = ShownViews::frontMost(**it, [&](View& v) { return ShownViews::onScreen(v).contains(middle); });
        // A window whose only view at that point is itself is looked through to the next one; the
        // first window with a view there decides, and the toast is seen only if that view is the
        // toast or lies inside it.
        if (front && front != it->get()) return front == toast.get() || front->isDescendantOf(*toast);
    }
    return false;
}

// A toast shown from an alert's button: the alert's window closes with the
// alert, or shows the next alert; either way the toast is read for its
// whole time.
TEST_F(ToastTest, AToastFromAnAlertsButtonOutlastsTheAlert) {
    // The delegate shows the toast from inside the button callback and then runs then, which in
    // one case opens a second alert while the first is still closing.
    class Toasting : public AlertViewDelegate {
    public:
        std::function<void()> then;
        void alertViewClickedButton(AlertView&, std::int64_t) override {
            Toast::show("请拨打客服电话", 1.25);
            if (then) then();
        }
    };
    struct Case {
        const char* name;
        bool nextAlert;
    };
    // Two cases: the alert's window closes with nothing after it, or a new alert follows at once.
    for (const Case c : {Case{"the alert goes", false}, Case{"another alert follows", true}}) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<Toasting>();
        // Declared outside the lambda, which captures it by reference, so the second alert stays
        // alive until the loop moves on.
        std::shared_ptr<AlertView> next;
        if (c.nextAlert)
            delegate->then = [&] {
                next = std::make_shared<AlertView>("再次确认", std::nullopt, std::weak_ptr<AlertViewDelegate>(),
                                                   "取消", std::vector<std::string>{});
                next->show();
            };
        auto alert = std::make_shared<AlertView>("客服热线", std::nullopt, delegate, "取消",
                                                 std::vector<std::string>{"呼叫"});
        alert->show();
        ASSERT_TRUE(InputDriver::pressAlertButton(1));
        EXPECT_TRUE(toastInFront("请拨打客服电话"));
        // Where no alert follows, the toast must sit on the test's key window, centred there, and
        // not on the alert's closing window.
        if (auto toast = Toast::current(); toast && !c.nextAlert) {
            EXPECT_EQ(toast->window(), window.get()) << "on the window that stays";
            EXPECT_EQ(toast->center(), window->bounds().center());
        }
        // 0.9 + 0.349 = 1.249, one millisecond short of the duration, so the toast is still
        // current; the check that it is in front stops at 0.9, before it fades.
        advance(0.9);
        EXPECT_TRUE(toastInFront("请拨打客服电话")) << "until it fades";
        advance(0.349);
        EXPECT_EQ(ViewInspector::currentToast(), "请拨打客服电话");
        advance(0.001);
        EXPECT_EQ(ViewInspector::currentToast(), std::nullopt);
        // Clears any alert still up so the next case starts with none.
        AlertView::dismissAll();
    }
}

// A screen presented while a toast is up comes under it, until the toast's
// time is over.
TEST_F(ToastTest, AToastStaysAboveAScreenPresentedAfterIt) {
    // Runs once with an instant presentation and once with an animated one.
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        auto root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        Toast::show("已复制", 1.25);
        // The toast is shown 0.2 seconds before the screen is presented, so it has to stay above
        // the screen for the 1.05 seconds it has left.
        advance(0.2);
        auto screen = std::make_shared<ViewController>();
        screen->loadViewIfNeeded();
        screen->view()->setBackgroundColor(Color::whiteColor());
        root->presentViewController(screen, animated);
        // Checked 0.3 and 0.9 seconds after the toast was shown, while the presented screen's
        // white view is in place, so it counts only if the toast is drawn above it.
        for (const double step : {0.1, 0.6}) {
            advance(step);
            EXPECT_TRUE(toastInFront("已复制")) << "until it fades";
        }
        // 0.2 + 0.1 + 0.6 + 0.349 = 1.249, one millisecond short of the duration.
        advance(0.349);
        EXPECT_EQ(ViewInspector::currentToast(), "已复制");
        advance(0.001);
        EXPECT_EQ(ViewInspector::currentToast(), std::nullopt);
        // Dropping the root controller leaves the window bare for the second case.
        window->setRootViewController(nullptr);
    }
}

class ProgressHudTest : public UiTest {};

TEST_F(ProgressHudTest, ATextHudHidesItselfAfterItsDelayAndLeaves) {
    // The hide is asked for at once with a 2 second delay; until then the HUD stays shown and
    // current, and its details text is the only visible text.
    auto hud = ProgressHud::showHUDAddedTo(*window, true);
    hud->setMode(ProgressHud::Mode::text);
    hud->setDetailsLabelText("稍后再试");
    hud->setDetailsLabelFont(Font::system(13));
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, 2.0);
    EXPECT_EQ(ViewInspector::currentHud(), hud);
    EXPECT_EQ(ViewInspector::visibleTexts(*window), (std::vector<std::string>{"稍后再试"}));

    advance(1.999);
    EXPECT_TRUE(hud->isShown());
    advance(0.001);
    EXPECT_FALSE(hud->isShown());
    EXPECT_EQ(ViewInspector::currentHud(), nullptr);
    // Once hidden it is no longer the current HUD, but it stays in the window while it fades and
    // leaves only after fadeDuration, because removeFromSuperViewOnHide is set.
    EXPECT_EQ(hud->superview(), window.get()) << "still fading";
    advance(ProgressHud::fadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ProgressHudTest, HideHudForViewHidesTheFrontOne) {
    auto view = std::make_shared<View>(Rect{0, 0, 200, 200});
    window->addSubview(view);
    // With no HUD on the view, hideHUDForView returns false.
    EXPECT_FALSE(ProgressHud::hideHUDForView(*view, true));
    auto hud = ProgressHud::showHUDAddedTo(*view, false);
    hud->setLabelText("加载中");
    hud->setDimBackground(true);
    EXPECT_EQ(ProgressHud::HUDForView(*view), hud);
    // It returns true when it hides one, and the HUD leaves the view at once even though
    // removeFromSuperViewOnHide was never set.
    EXPECT_TRUE(ProgressHud::hideHUDForView(*view, false));
    EXPECT_EQ(hud->superview(), nullptr);
}

// Every shown HUD, on any view of any window, hides at once and no longer
// takes the touches.
TEST_F(ProgressHudTest, HideAllHidesEveryHudAtOnce) {
    auto view = std::make_shared<View>(Rect{0, 0, 200, 200});
    window->addSubview(view);
    // The window's HUD keeps its superview after hiding, as remove-on-hide is not set; the view's
    // HUD, shown animated, is gone at once, so hideAll does not wait for a fade.
    auto onWindow = ProgressHud::showHUDAddedTo(*window, false);
    auto onView = ProgressHud::showHUDAddedTo(*view, true);
    onView->setRemoveFromSuperViewOnHide(true);
    ProgressHud::hideAll();
    EXPECT_FALSE(onWindow->isShown());
    EXPECT_FALSE(onView->isShown());
    EXPECT_EQ(onView->superview(), nullptr);
    EXPECT_EQ(ProgressHud::visibleHud(), nullptr);
    // The point lies inside the 200x200 view, so the hit goes to that view and not to the hidden
    // HUD still attached to the window.
    EXPECT_EQ(window->hitTest({100, 100}), view);
}

TEST_F(ProgressHudTest, ShowingAgainWhileItFadesKeepsIt) {
    auto hud = ProgressHud::showHUDAddedTo(*window, false);
    hud->setRemoveFromSuperViewOnHide(true);
    // The animated hide starts a fade that would remove the HUD; showing it before the fade ends
    // keeps it, still shown and attached a second later.
    hud->hide(true);
    hud->show(false);
    advance(1);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(hud->superview(), window.get());
}

TEST_F(ProgressHudTest, ACustomViewHudShowsItsImageInsteadOfTheSpinner) {
    auto hud = ProgressHud::showHUDAddedTo(*window, false);
    auto icon = std::make_shared<ImageView>(Rect{0, 0, 28, 28});
    hud->setCustomView(icon);
    hud->setMode(ProgressHud::Mode::customView);
    hud->setLabelText("成功");
    // Layout is forced so the checks see the HUD's content as arranged for the custom-view mode.
    hud->layoutIfNeeded();
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(ViewInspector::visibleTexts(*hud), (std::vector<std::string>{"成功"}));
}

} // namespace
} // namespace ui
