/*
 * Sets the app's bar look, decorates pushed screens and limits swipe-back. viewDidLoad writes the
 * look into the shared bar appearance and onto this controller's own bar, then makes this
 * controller the delegate of its swipe-back gesture, which gestureRecognizerShouldBegin answers.
 */
#include "shell/QVNavigationController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

ui::Color QVNavigationController::barColor() { return ui::Color::rgba(51 / 255.0, 48 / 255.0, 146 / 255.0); }

void QVNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    auto& look = ui::NavigationBar::appearance();
    look.tintColor = ui::Color::whiteColor();
    look.barTintColor = barColor();
    look.translucent = false;
    look.titleColor = ui::Color::whiteColor();
    look.titleFont = ui::Font::system(18);
    auto bar = navigationBar();
    bar->setTintColor(look.tintColor);
    bar->setBarTintColor(look.barTintColor);
    bar->setTranslucent(look.translucent);
    bar->setTitleTextAttributes(look.titleColor, look.titleFont);
    interactivePopGestureRecognizer()->setDelegate(
        std::static_pointer_cast<QVNavigationController>(sharedSelf()));
}

void QVNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated,
                                                Completion completion) {
    // A screen pushed onto an empty stack becomes the root and keeps its own left item and the tab
    // bar. Each later one gets the back button, which pops through backButtonOnClick, and hides
    // the bottom bar. A null controller is passed on unchanged.
    if (controller && !viewControllers().empty()) {
        auto self = std::static_pointer_cast<QVNavigationController>(sharedSelf());
        controller->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTarget(
            ui::Image::named("back"), self, &QVNavigationController::backButtonOnClick));
        controller->setHidesBottomBarWhenPushed(true);
    }
    ui::NavigationController::pushViewController(std::move(controller), animated, std::move(completion));
}

void QVNavigationController::backButtonOnClick() { popViewController(true); }

bool QVNavigationController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    (void)recognizer;
    // With only the root on the stack there is nothing to go back to, so the swipe is refused.
    return viewControllers().size() > 1;
}
