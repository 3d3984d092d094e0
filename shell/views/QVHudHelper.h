#pragma once

#include <memory>
#include <string>

namespace ui {
class ProgressHud;
class View;
} // namespace ui

// Short notices on the progress HUD. Without a view they go on the
// application's last window.
class QVHudHelper {
public:
    static constexpr double noticeDuration = 0.7;

    // The text with the named icon, hiding itself after 0.7 s.
    static void show(const std::string& text, const std::string& icon, ui::View* view);
    static void showError(const std::string& text, ui::View* view = nullptr);
    static void showSuccess(const std::string& text, ui::View* view = nullptr);
    // The text over a dimmed background, until it is hidden.
    static std::shared_ptr<ui::ProgressHud> showMessage(const std::string& text, ui::View* view = nullptr);
    static void hideHUDForView(ui::View* view);
    static void hideHUD() { hideHUDForView(nullptr); }
};
