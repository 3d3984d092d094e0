#pragma once

#include <string>
#include <vector>

namespace ui {

// A key-frame animation of one numeric layer property ("transform.translation.x"
// and the like): the values are passed through evenly over `duration`,
// `repeatCount` times. Only its record matters to the kit; a renderer plays it.
struct KeyframeAnimation {
    std::string keyPath;
    std::vector<double> values;
    double duration = 0.25;
    double repeatCount = 1;
    bool removedOnCompletion = true;

    double totalDuration() const { return duration * (repeatCount > 0 ? repeatCount : 1); }
    bool operator==(const KeyframeAnimation&) const = default;
};

} // namespace ui
