/*
 * Gives each UI test the main run loop on a test clock and a fresh key window; advance moves that
 * clock by fractional seconds. TearDown resets the application and the main screen so no window or
 * state carries into the next test.
 */
#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace ui::testing {

// A key window on the test clock; the application is fresh after each test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = base::RunLoop::main().useTestClock();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        Application::shared().resetForTesting();
        Screen::main().reset();
    }

    static void advance(double seconds) {
        base::RunLoop::main().advance(
            std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)));
    }

    std::shared_ptr<base::TestClock> clock;
    std::shared_ptr<Window> window;
};

} // namespace ui::testing
