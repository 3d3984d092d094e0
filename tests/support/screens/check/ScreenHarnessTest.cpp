/*
 * Checks the screen harness itself: settle moves the clock only for animations and transitions,
 * resetWorld clears defaults, credentials, storyboards, toast and windows, and the models'
 * requests reach the simulator.
 */
#include "tests/support/screens/ScreenTest.h"

#include "core/foundation/QVSettings.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/keychain/CredentialStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"

namespace {

class ScreenHarnessTest : public screens::ScreenTest {};

// Settling finishes what a person would wait for, and nothing else: the
// clock stays put while nothing animates.
TEST_F(ScreenHarnessTest, SettleFinishesTransitionsOnly) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = show(std::make_shared<ui::NavigationController>(root));
    const auto start = clock->now();
    // Nothing animates yet, so the clock must not move at all.
    settle();
    EXPECT_EQ(clock->now(), start);

    auto second = std::make_shared<ui::ViewController>();
    nav->pushViewController(second, true);
    settle();
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(topController(), second);

    auto modal = std::make_shared<ui::ViewController>();
    bool presented = false;
    second->presentViewController(modal, true, [&] { presented = true; });
    settle();
    EXPECT_TRUE(presented);
    EXPECT_EQ(topController(), modal);
    // A push and a presentation both finish in under one test-clock second, well short of settle's
    // 5 s cap.
    EXPECT_LT(clock->now() - start, std::chrono::seconds(1));
}

// Whatever one test leaves behind, the next one starts from nothing.
TEST_F(ScreenHarnessTest, ResetForgetsTheLastTest) {
    base::UserDefaults::standardUserDefaults().setString("leftover", "x");
    keychain->setSecret("LOCK_1", "123");
    ui::Storyboard::registerViewController("home", "home", [] { return std::make_shared<ui::ViewController>(); });
    ui::Toast::show("left", 2);

    // A new store rather than the fixture's keychain, so a missing LOCK_1 shows that the shared
    // store was replaced.
    auto fresh = std::make_shared<base::InMemoryCredentialStore>();
    screens::resetWorld(fresh);
    EXPECT_FALSE(base::UserDefaults::standardUserDefaults().contains("leftover"));
    EXPECT_FALSE(base::CredentialStore::shared()->secret("LOCK_1"));
    EXPECT_EQ(ui::Storyboard::storyboardWithName("home"), nullptr);
    EXPECT_FALSE(toastText());
    // Even the fixture's key window is gone from the application's list after the reset.
    EXPECT_TRUE(ui::Application::shared().windows().empty());
}

// The stack reaches the simulator over the pinned HTTPS host.
TEST_F(ScreenHarnessTest, ModelsTalkToTheSimulator) {
    investModel->queryBannerList();
    // Uses the default bound; passing means the request went over TLS to the simulator and was
    // recorded there.
    EXPECT_TRUE(awaitRequests("getBannerList", 1));
}

} // namespace
