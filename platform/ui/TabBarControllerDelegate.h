#pragma once

namespace ui {

class TabBarController;
class ViewController;

// Told of the tabs that a person taps (never of selections made in code):
// first whether the tab may be selected, then that it was.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelect(TabBarController& tabBarController, ViewController& controller) {
        (void)tabBarController, (void)controller;
        return true;
    }
    virtual void tabBarControllerDidSelect(TabBarController& tabBarController, ViewController& controller) {
        (void)tabBarController, (void)controller;
    }
};

} // namespace ui
