#pragma once

#include "shell/access/QVGestureView.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/InputDriver.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace pattern_test {

inline void advance(double seconds) {
    base::RunLoop::main().advance(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)));
}

// A finger put down on the centre of the first tile, moved through the
// centres of the others in order and lifted on the last (tags 1 to 9).
inline void drawPattern(const QVGestureView& grid, const std::vector<std::int64_t>& tags) {
    std::vector<ui::Point> path;
    for (std::int64_t tag : tags) path.push_back(grid.tiles().at(tag - 1)->center());
    ui::InputDriver::drag(grid, path);
}

} // namespace pattern_test
