#include "DesktopWindowFixture.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace desktop::testing {
namespace {

TEST_F(DesktopWindowTest, WindowIsTheScreenSizeTimesTheScale) {
    DesktopWindow doubled(2.0);
    EXPECT_EQ(doubled.size(), QSize(750, 1334));
    EXPECT_EQ(doubled.renderFrame(3.0).size(), QSize(1125, 2001));
}

TEST_F(DesktopWindowTest, ClickOnATabBarItemSelectsItsTab) {
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>(),
                              std::make_shared<ui::ViewController>()});
    window->setRootViewController(tabs);
    open();
    ASSERT_EQ(tabs->selectedIndex(), std::optional<std::size_t>(0));
    QTest::mouseClick(desktop.get(), Qt::LeftButton, {}, QPoint(375 * 5 / 6, 667 - 20));
    EXPECT_EQ(tabs->selectedIndex(), std::optional<std::size_t>(2));
    // The change is painted without waiting for anything else.
    const auto frames = desktop->framesPainted();
    EXPECT_TRUE(runQtUntil([&] { return desktop->framesPainted() > frames; }));
}

TEST_F(DesktopWindowTest, IdleWindowSleepsAndWakesForWork) {
    auto label = std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30});
    label->setText("余额");
    window->addSubview(label);
    open();
    runQtUntil([] { return false; }, 100); // the first frame's follow-ups settle
    const auto frames = desktop->framesPainted();
    const auto ticks = desktop->loop().timerTicks();
    const auto turns = desktop->loop().turns();

    // A second of nothing: no timer fires, no frame is painted, the kit's
    // loop is not turned.
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_EQ(desktop->framesPainted(), frames);
    EXPECT_EQ(desktop->loop().timerTicks(), ticks);
    EXPECT_EQ(desktop->loop().turns(), turns);
    EXPECT_EQ(desktop->animationTicks(), 0u);

    // A post from another thread wakes the loop; its change is painted.
    std::thread worker([&] {
        base::RunLoop::main().async([&] { label->setText("可用余额"); });
    });
    worker.join();
    EXPECT_TRUE(runQtUntil([&] { return desktop->framesPainted() > frames; }));
    EXPECT_EQ(label->text(), "可用余额");

    // A delayed call is one timer firing when it is due.
    bool fired = false;
    base::RunLoop::main().asyncAfter(std::chrono::milliseconds(30), [&] { fired = true; });
    EXPECT_TRUE(runQtUntil([&] { return fired; }));
    EXPECT_EQ(desktop->loop().timerTicks(), ticks + 1);
}

} // namespace
} // namespace desktop::testing
