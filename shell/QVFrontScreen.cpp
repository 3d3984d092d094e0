/*
 * Walks from the screen up through its parents. At each navigation or tab container, the level
 * below must be its top or selected child; any other kind of parent is passed without a test.
 */
#include "shell/QVFrontScreen.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

bool QVFrontScreen::isInFront(const ui::ViewController& screen) {
    // Only the screen itself is checked for a presented controller.
    if (screen.presentedViewController()) return false;
    const ui::ViewController* level = &screen;
    while (auto parent = level->parentViewController()) {
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(parent)) {
            if (nav->topViewController().get() != level) return false;
        } else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(parent)) {
            if (tabs->selectedViewController().get() != level) return false;
        }
        // A level with no parent ends the walk, and the screen is in front.
        level = parent.get();
    }
    return true;
}
