#pragma once

#include "core/models/config/QVConfigModel.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/XRProtocol.h"
#include "core/transport/QVHttpProxy.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/keychain/InMemoryCredentialStore.h"
#include "platform/ui/Window.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ScrollView;
class View;
class ViewController;
}

namespace screens {

// Back to a fresh world for a screen test: the kit's application (windows,
// delegate, alerts, toast, keyboard, first responder), screen size, storyboard
// and nib registries, the main queue on a new test clock, an empty user
// defaults file, an in-memory credential store (installed as the app's
// store) and the settings store's background time. Answers the test clock.
std::shared_ptr<base::TestClock> resetWorld(const std::shared_ptr<base::InMemoryCredentialStore>& keychain);

// Lets the screen come to rest: runs the main queue's work that is due, then
// moves the test clock on in steps of 50 ms while an animation or a
// navigation transition is in flight on a visible window (at most 5 s), so
// pushes, pops, presentations, dismissals and fades have finished and their
// completions have run. The clock does not move when nothing animates.
void settle();

// Moves the test clock on by `seconds`, running the work that falls due.
void advance(double seconds);

// A screen test: the fresh world above, the in-process simulator over HTTPS
// with the demo data as host type 4 (the production host type, the one the
// app chooses at launch), reachable over Wi-Fi, and the app's stack on it:
// transport, protocol, facade and the three models, made in start-up's
// order. A key window is shown; `show` puts a screen in it.
//
//     class LoginScreenTest : public screens::ScreenTest {};
//     TEST_F(LoginScreenTest, ...) {
//         auto nav = show(std::make_shared<ui::NavigationController>(screen));
//         ui::InputDriver::tap(*button);
//         settle();
//         EXPECT_EQ(toastText(), "...");
//         EXPECT_EQ(sim->requests("login").size(), 1u);
//     }
//
// Replies from the simulator are real network replies: wait for them with
// await(condition) (a real-time bound) and then settle().
//
// A tap that a person could not make fails the test at once, saying what it
// landed on (a HUD, an alert, a bar over the control): before a tap on a
// control that an answer still on its way may cover, wait as a person would
// with awaitHittable(control). A test that taps to show that a view takes
// no tap holds a MissExpected while it does.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the stack and the models (and may set `window`); the default
    // makes them as start-up does. An app test launches the app instead.
    virtual void makeStack();

    static void settle() { screens::settle(); }
    static void advance(double seconds) { screens::advance(seconds); }
    // Runs the main queue until `done` holds (false after the bound).
    static bool await(const std::function<bool()>& done, base::Duration bound = base::RunLoop::kDefaultBound);
    // Runs the main queue until the simulator has recorded `count` requests
    // of `command`.
    bool awaitRequests(const std::string& command, std::size_t count);
    // True when no more than `count` requests of `command` reach the
    // simulator within a short while: how a test shows that something was
    // not sent (requests on different connections arrive in any order, so
    // no later request can stand for "all that came before").
    bool noMoreRequests(const std::string& command, std::size_t count,
                        base::Duration within = std::chrono::milliseconds(300));
    // Runs the main queue until at most `held` of the user's requests (his
    // commands, web posts and GETs) are on their way, then settles: every
    // answer but those a test holds has been taken.
    bool awaitAnswers(std::size_t held = 0);
    // Runs the main queue, letting the screen come to rest, until a tap at
    // the view's centre would land on it: no HUD, alert, toast or
    // transition over it (false after the bound).
    static bool awaitHittable(const ui::View& view, base::Duration bound = base::RunLoop::kDefaultBound);

    // A tap as a person makes it: once nothing covers the control (see
    // awaitHittable), then the screen comes to rest. A miss has already
    // failed the test; true when the tap landed.
    static bool tap(const ui::View& view);

    // While one is alive, a tap that lands beside the view it was meant for
    // is no failure of the test.
    class MissExpected {
    public:
        MissExpected();
        ~MissExpected();
        MissExpected(const MissExpected&) = delete;
        MissExpected& operator=(const MissExpected&) = delete;
    };

    // Makes `controller` the window's root and settles; answers it.
    template <class C>
    std::shared_ptr<C> show(std::shared_ptr<C> controller) {
        showRoot(controller);
        return controller;
    }
    void showRoot(const std::shared_ptr<ui::ViewController>& controller);

    // Scrolls the list back to its top, pulls it down past its refresh
    // header and lets go (a pull to refresh), then settles.
    static void pull(ui::ScrollView& list);

    // What the person sees.
    static std::optional<std::string> toastText();
    std::shared_ptr<ui::ViewController> topController() const;

    std::shared_ptr<base::TestClock> clock;
    std::shared_ptr<base::InMemoryCredentialStore> keychain = std::make_shared<base::InMemoryCredentialStore>();
    sim::SimHarness sim{{.tls = true, .demoFixtures = true}};
    std::shared_ptr<QVHttpProxy> transport;
    std::shared_ptr<XRProtocol> protocol;
    std::shared_ptr<BRQService> service;
    std::shared_ptr<QVInvestModel> investModel;
    std::shared_ptr<QVUserModel> userModel;
    std::shared_ptr<QVConfigModel> configModel;
    std::shared_ptr<ui::Window> window;
};

} // namespace screens
