#pragma once

#include "PageInput.h"

#include "app/desktop/AppWebPages.h"
#include "platform/ui/InputDriver.h"
#include "shell/access/QVAccessScenes.h"
#include "tests/support/app/AppTest.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace desktop::testing {

// The app launched on the simulator (with its access screens), shown in a
// desktop window at scale 1 with its web pages in the browser engine, as
// the desktop program sets it up.
class DesktopAppTest : public screens::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        desktop = std::make_unique<DesktopWindow>(1.0);
        showAppWebPages(desktop.get());
        desktop->show();
    }
    void TearDown() override {
        endAppWebPages();
        AppTest::TearDown();
        desktop.reset();
    }
    void registerScenes() override {
        AppTest::registerScenes();
        registerAccessScenes();
    }
    // Runs Qt's loop and the app's, letting animations finish.
    static bool runUntil(const std::function<bool()>& done) {
        return pumpUntil([&] {
            settle();
            return done();
        });
    }
    // A mouse click on the middle of the view, in the window.
    void click(const ui::View& view) {
        const ui::Point p = ui::InputDriver::toScreen(view, {view.bounds().size.width / 2, view.bounds().size.height / 2});
        QTest::mouseClick(desktop.get(), Qt::LeftButton, {},
                          QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
        settle();
    }

    std::unique_ptr<DesktopWindow> desktop;
};

} // namespace desktop::testing
