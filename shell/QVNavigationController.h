#pragma once

#include "platform/ui/NavigationController.h"

#include <memory>

// The app's navigation controller: the window's root and the frame of every
// presented flow. It sets the app's bar look when it loads; every screen
// pushed above the root gets a back button (the image "back") and hides the
// tab bar; the swipe back works only over a screen beneath.
class QVNavigationController : public ui::NavigationController {
public:
    using ui::NavigationController::NavigationController;

    void viewDidLoad() override;
    void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated,
                            Completion completion = {}) override;
    // Pops the top screen, animated.
    void backButtonOnClick();
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    // The bar's colour (red 51, green 48, blue 146).
    static ui::Color barColor();
};
