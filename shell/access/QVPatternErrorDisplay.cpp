/*
 * Sets a grid's error status at once and queues its return to normal 300 ms later.
 */
#include "shell/access/QVPatternErrorDisplay.h"

#include "shell/access/QVGestureView.h"

#include "platform/base/RunLoop.h"

#include <chrono>

void showPatternError(const std::shared_ptr<QVGestureView>& grid) {
    grid->setLockStatus(QVGestureView::lockStatusError);
    // Captured weakly, so the pending reset does not keep the grid alive.
    std::weak_ptr<QVGestureView> weak = grid;
    base::RunLoop::main().asyncAfter(std::chrono::milliseconds(300), [weak] {
        if (auto view = weak.lock()) view->setLockStatus(QVGestureView::lockStatusNormal);
    });
}
