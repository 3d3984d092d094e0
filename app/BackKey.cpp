/*
 * Looks up the key window's front controller and its navigation controller, then tries the bar's
 * back button first and, failing that, the left bar item, but only on a screen that has something
 * under it in the stack or that was presented.
 */
#include "app/BackKey.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

bool BackKey::press() {
    if (ui::AlertView::frontAlert()) return false;
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? ui::ControllerDriver::topMostViewController(*window) : nullptr;
    auto navigation = top ? top->navigationController() : nullptr;
    // No navigation controller, or a hidden bar, means there is no way back to take, so the key is
    // left unused.
    if (!navigation || navigation->isNavigationBarHidden()) return false;
    if (ui::ControllerDriver::tapBackButton(*navigation)) return true;
    // A screen with a way back shows its own back item on the left.
    const bool beneath = ui::ControllerDriver::navigationStack(*navigation).size() > 1 ||
                         navigation->presentingViewController() != nullptr;
    auto item = top->navigationItem().leftBarButtonItem();
    // A root screen that was not presented keeps its left item untapped, even when it has one.
    return beneath && item && ui::ControllerDriver::tapBarButtonItem(*item);
}

