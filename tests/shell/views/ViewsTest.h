#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// A key window of the screen's size on the test clock, the application
// active; the application is fresh after each test.
class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = base::RunLoop::main().useTestClock();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        ui::Application::shared().launch();
    }
    void TearDown() override {
        ui::Application::shared().resetForTesting();
        ui::Screen::main().reset();
    }

    static void advance(double seconds) {
        base::RunLoop::main().advance(
            std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)));
    }

    std::shared_ptr<base::TestClock> clock;
    std::shared_ptr<ui::Window> window;
};
