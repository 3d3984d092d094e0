#pragma once

#include "platform/ui/ViewController.h"
#include "shell/QVAppDelegate.h"
#include "tests/support/screens/ScreenTest.h"

#include <memory>

class QVMainController;
class QVNavigationController;

namespace screens {

// A screen test of the whole app: the fresh world and simulator of
// ScreenTest, the scenes registered, then the app launched with its own
// delegate as start-up does it (host type 4 on the simulator, the push
// client's stand-in, the window with the tab shell). `service`, the models,
// `transport` and `window` are the app's; `app` is its delegate.
//
//     class UnlockTest : public screens::AppTest {
//         void registerScenes() override {
//             AppTest::registerScenes();        // the shell's placeholders
//             registerAccessScenes();           // then the real ones
//         }
//     };
class AppTest : public ScreenTest {
protected:
    void TearDown() override;
    void makeStack() override;
    // Registers the scenes, makes the delegate and launches the application
    // with it, then settles. SetUp calls it unless `launchesAtSetUp` was
    // cleared (in the test's constructor) for a test that prepares the
    // launch itself.
    void launch();
    bool launchesAtSetUp = true;
    // The scenes and nibs the app registers at start; the default registers
    // the shell's (placeholders for the screens of later layers).
    virtual void registerScenes();

    std::shared_ptr<QVNavigationController> rootNavigation() const { return app->getNavigationController(); }
    std::shared_ptr<QVMainController> mainController() const { return app->getMainController(); }

    // Sends the app to the background for `seconds` of the test clock, brings
    // it back and settles.
    static void backgroundFor(double seconds);
    // The screen at the top of the top-most presented flow (null when that
    // is no navigation controller), and the same as a screen of type C (null
    // when another is in front).
    std::shared_ptr<ui::ViewController> inFront() const;
    template <class C>
    std::shared_ptr<C> inFront() const {
        return std::dynamic_pointer_cast<C>(inFront());
    }

    std::shared_ptr<QVAppDelegate> app;
};

} // namespace screens
