#pragma once

#include "platform/ui/Geometry.h"

namespace desktop {

// The picker a person turns without a finger: the mouse wheel over a
// picker's column, or the up and down arrow keys for the front-most picker
// of the front-most window on screen (its first column; a picker behind an
// alert stays). A notch of the wheel (120 units of its angle, gathered over
// finer steps of a touchpad or a fine wheel) or a key press is one row; the
// delegate hears of each row chosen, as after a finger lets go.
class PickerKeys {
public:
    PickerKeys() = delete;

    // The wheel's angle delta in eighths of a degree (positive: down the
    // list). True when a picker under the pointer took it: it turned, or
    // gathers the delta towards its next row (a turn back starts afresh). A
    // picker held at its end that way leaves the wheel to what lies under it.
    static bool wheel(ui::Point screenPoint, int angleDelta);
    // One step up (-1) or down (1). True when a picker turned.
    static bool step(int rows);
};

} // namespace desktop
