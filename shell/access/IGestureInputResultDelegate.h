#pragma once

#include <cstdint>
#include <vector>

// Told by the pattern grid when the finger lifts.
class IGestureInputResultDelegate {
public:
    virtual ~IGestureInputResultDelegate() = default;
    // The tags (1 to 9) of the drawn tiles in drawing order; empty when the
    // finger touched no tile.
    virtual void onGestureInputResult(const std::vector<std::int64_t>& tags) = 0;
};
