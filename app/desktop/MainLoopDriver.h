#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>

namespace desktop {

// Drives the kit's main run loop from Qt's event loop: a post from any
// thread queues one turn on Qt's loop, and the next delayed call is a single
// Qt timer, so an idle client sleeps in Qt's loop. After each turn the
// `afterTurn` callback runs (the window looks whether it needs a repaint).
class MainLoopDriver : public QObject {
public:
    explicit MainLoopDriver(std::function<void()> afterTurn = {});
    ~MainLoopDriver() override;

    // Runs the kit's ready work and due delayed work now.
    void turn();
    void setAfterTurn(std::function<void()> afterTurn) { afterTurn_ = std::move(afterTurn); }
    // How many times the delayed-call timer has fired (for tests and checks
    // that an idle client stays asleep).
    std::size_t timerTicks() const { return timerTicks_; }
    std::size_t turns() const { return turns_; }

private:
    void arm();

    std::function<void()> afterTurn_;
    QTimer timer_;
    std::size_t timerTicks_ = 0;
    std::size_t turns_ = 0;
    bool inTurn_ = false;
};

} // namespace desktop
