#include "shell/QVOverlays.h"

#include "shell/share/QVShareView.h"
#include "shell/views/QVPickerContainerViewController.h"
#include "shell/views/QVRulesAlertView.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>
#include <vector>

namespace {

// The share panels and dialogs anywhere in the window's tree.
void findPanels(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& found) {
    if (std::dynamic_pointer_cast<QVShareView>(view) || std::dynamic_pointer_cast<QVRulesAlertView>(view)) {
        found.push_back(view);
        return;
    }
    for (const auto& child : view->subviews()) findPanels(child, found);
}

// The first picker sheet in the window's chain of presentations, with
// whatever it presents in turn.
void dismissPickerSheet(const ui::Window& window) {
    for (auto controller = window.rootViewController(); controller;
         controller = controller->presentedViewController()) {
        if (std::dynamic_pointer_cast<QVPickerContainerViewController>(controller)) {
            controller->dismissViewController(false);
            return;
        }
    }
}

} // namespace

void QVOverlays::closeAll() {
    // HUDs first: one on the alerts' window is still found while it shows.
    ui::ProgressHud::hideAll();
    ui::AlertView::dismissAll();
    for (const auto& window : ui::Application::shared().windows()) {
        std::vector<std::shared_ptr<ui::View>> panels;
        findPanels(window, panels);
        for (const auto& panel : panels) {
            if (auto share = std::dynamic_pointer_cast<QVShareView>(panel)) share->dismissAtOnce();
            else panel->removeFromSuperview();
        }
        dismissPickerSheet(*window);
    }
}
