#pragma once

#include "tests/support/screens/ScreenTest.h"

#include "platform/base/keychain/InMemoryCredentialStore.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

// Shared views on a fresh kit (the screen harness's reset) without the
// app's stack: a key window of the screen's size on the test clock, the
// application active.
class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = screens::resetWorld(keychain);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        ui::Application::shared().launch();
    }
    void TearDown() override { screens::resetWorld(keychain); }

    static void advance(double seconds) { screens::advance(seconds); }

    std::shared_ptr<base::InMemoryCredentialStore> keychain = std::make_shared<base::InMemoryCredentialStore>();
    std::shared_ptr<base::TestClock> clock;
    std::shared_ptr<ui::Window> window;
};
