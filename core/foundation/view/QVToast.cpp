/*
 * Shows short messages: a centred toast through the platform toast, or a text-only progress HUD on
 * the key window that hides itself after two seconds.
 */
#include "core/foundation/view/QVToast.h"

#include "platform/ui/Application.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

void QVToast::show(const std::string& text) { ui::Toast::show(text, duration, ui::ToastPosition::center); }

void QVToast::showAlertViewWithMessage(const std::string& message) const {
    auto window = ui::Application::shared().keyWindow();
    // With no key window nothing is shown.
    if (!window) return;
    auto hud = ui::ProgressHud::showHUDAddedTo(*window, true);
    hud->setMode(ui::ProgressHud::Mode::text);
    hud->setLabelFont(ui::Font::system(13));
    hud->setDetailsLabelText(message);
    hud->setYOffset(0);
    hud->setRemoveFromSuperViewOnHide(true);
    // Removal on hide is set first, so the HUD leaves the window once this delayed, animated hide
    // ends.
    hud->hide(true, 2.0);
}
