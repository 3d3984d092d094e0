/*
 * Shows HUD notices on a given view, or on the application's last window when no view is given.
 * show, showError and showSuccess put up an icon notice that hides itself after noticeDuration.
 * showMessage returns a dimmed HUD that stays until hideHUDForView takes it down. Each call does
 * nothing when there is no view and no window.
 */
#include "shell/views/QVHudHelper.h"

#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"

namespace {

// The view given, else the application's last window (held for the call).
std::shared_ptr<ui::View> target(ui::View* view) {
    if (view) return view->sharedSelf();
    const auto windows = ui::Application::shared().windows();
    // With no windows this returns null, and every caller checks for it.
    return windows.empty() ? nullptr : windows.back();
}

} // namespace

void QVHudHelper::show(const std::string& text, const std::string& icon, ui::View* view) {
    auto on = target(view);
    if (!on) return;
    auto hud = ui::ProgressHud::showHUDAddedTo(*on, true);
    hud->setLabelText(text);
    hud->setCustomView(std::make_shared<ui::ImageView>(ui::Image::named(icon)));
    hud->setMode(ui::ProgressHud::Mode::customView);
    // The hidden HUD leaves the view instead of piling up under later ones.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, noticeDuration);
}

void QVHudHelper::showError(const std::string& text, ui::View* view) { show(text, "error.png", view); }

void QVHudHelper::showSuccess(const std::string& text, ui::View* view) { show(text, "success.png", view); }

std::shared_ptr<ui::ProgressHud> QVHudHelper::showMessage(const std::string& text, ui::View* view) {
    auto on = target(view);
    if (!on) return nullptr;
    auto hud = ui::ProgressHud::showHUDAddedTo(*on, true);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    return hud;
}

void QVHudHelper::hideHUDForView(ui::View* view) {
    if (auto on = target(view)) ui::ProgressHud::hideHUDForView(*on, true);
}
