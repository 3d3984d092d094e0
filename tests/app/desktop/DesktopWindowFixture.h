#pragma once

#include "QtTestApplication.h"

#include "app/desktop/DesktopWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>
#include <memory>

namespace desktop::testing {

// Runs Qt's loop until `done` holds, at most `boundMs` of real time (a
// minute unless told: a bound that only a fault reaches).
inline bool runQtUntil(const std::function<bool()>& done, int boundMs = 60000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > boundMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// A white key window of the kit shown in a desktop window (open()) at
// scale 1, so that widget pixels are points.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<ui::Window>();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        if (auto responder = ui::Responder::currentFirstResponder()) responder->forceResignFirstResponder();
        desktop.reset();
        ui::Application::shared().resetForTesting();
        ui::Screen::main().reset();
    }
    void open() {
        desktop = std::make_unique<DesktopWindow>(1.0);
        desktop->show();
        ASSERT_TRUE(runQtUntil([&] { return desktop->framesPainted() > 0; }));
    }

    std::shared_ptr<ui::Window> window;
    std::unique_ptr<DesktopWindow> desktop;
};

} // namespace desktop::testing
