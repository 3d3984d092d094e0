#include "app/desktop/MainLoopDriver.h"

#include "platform/base/RunLoop.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <memory>

namespace desktop {

namespace {
// The driver that turns the loop (main thread only); posts from workers
// reach it through Qt's queue on the application object, which outlives it.
MainLoopDriver* current = nullptr;
} // namespace

MainLoopDriver::MainLoopDriver(std::function<void()> afterTurn) : afterTurn_(std::move(afterTurn)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        ++timerTicks_;
        turn();
    });
    current = this;
    auto queued = std::make_shared<std::atomic<bool>>(false);
    base::RunLoop::main().setPostObserver([queued] {
        if (queued->exchange(true)) return; // one queued turn takes every post before it
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [queued] {
                queued->store(false);
                if (current) current->turn();
            },
            Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(this, [this] { turn(); }, Qt::QueuedConnection);
}

MainLoopDriver::~MainLoopDriver() {
    base::RunLoop::main().setPostObserver({});
    if (current == this) current = nullptr;
}

void MainLoopDriver::turn() {
    if (inTurn_) return; // a nested Qt loop inside a task: the outer turn goes on
    inTurn_ = true;
    ++turns_;
    base::RunLoop::main().runUntilIdle();
    inTurn_ = false;
    arm();
    if (afterTurn_) afterTurn_();
}

void MainLoopDriver::arm() {
    auto& loop = base::RunLoop::main();
    const auto due = loop.nextDueTime();
    if (!due) {
        timer_.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - loop.clock().now());
    timer_.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, 24LL * 3600 * 1000)));
}

} // namespace desktop
