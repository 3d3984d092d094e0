/*
 * Holds the shared behaviour of ordinary screens: a placeholder slot that makes a QVEmptyView on
 * demand, the login flow for a not-logged-in result, and self-removing text-only notices. It also
 * tests whether a screen that has disappeared has left its navigation stack. The notice is static,
 * so QVBaseTableController can show the same notice over any view.
 */
#include "shell/QVBaseViewController.h"

#include "core/protocol/RequestResultCode.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "shell/QVPresentations.h"

#include <algorithm>

namespace {

// The heights of the navigation bar, the tab bar and the status bar.
constexpr double kEmptyViewInset = 44 + 50 + 64;

} // namespace

std::shared_ptr<QVEmptyView> QVBaseViewController::emptyView() {
    return std::dynamic_pointer_cast<QVEmptyView>(emptySlot_.view());
}

void QVBaseViewController::showEmptyView() {
    if (!emptyView()) return;
    const auto v = view();
    const ui::Rect f = v->frame();
    // Keeps x at 0, the view's y and its width, and cuts 158 points from the height. A 375 by 667
    // view at y 64 gives a placeholder at (0, 64), 375 by 509.
    emptySlot_.show(*v, {{0, f.origin.y}, {f.size.width, f.size.height - kEmptyViewInset}});
}

void QVBaseViewController::hideEmptyView() { emptySlot_.hide(); }

void QVBaseViewController::handleUserNotLogin(std::int64_t result) {
    if (result == RequestResultCode::NotLoggedIn) QVPresentations::presentLogin(*this);
}

void QVBaseViewController::showAlertViewWithMessage(const std::string& text) { showTextNotice(*view(), text); }

void QVBaseViewController::showTextNotice(ui::View& view, const std::string& text) {
    auto hud = ui::ProgressHud::showHUDAddedTo(view, true);
    hud->setMode(ui::ProgressHud::Mode::text);
    hud->setLabelText(text);
    hud->setLabelFont(ui::Font::system(13));
    hud->setColor(ui::Color::white(0, 0.8));
    // The HUD removes itself from its superview when hidden, so repeated notices don't pile up
    // hidden views.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, noticeDuration);
}

bool QVBaseViewController::isGone() const {
    auto nav = navigationController();
    // With no navigation controller, or one being dismissed, the whole flow is leaving, so the
    // screen counts as gone.
    if (!nav || nav->isBeingDismissed()) return true;
    const auto& stack = nav->viewControllers();
    // Otherwise the screen is gone only once it is out of the stack. Still in it means it is
    // covered by a pushed screen.
    return std::find(stack.begin(), stack.end(), sharedSelf()) == stack.end();
}
