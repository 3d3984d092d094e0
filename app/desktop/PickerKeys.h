#pragma once

#include "platform/ui/Geometry.h"

namespace desktop {

// The picker a person turns without a finger: the mouse wheel over a
// picker's column, or the up and down arrow keys for the front-most picker
// on screen (its first column). A notch of the wheel or a key press is one
// row; the delegate hears of each row chosen, as after a finger lets go.
class PickerKeys {
public:
    PickerKeys() = delete;

    // The wheel's delta in points (positive: down the list). True when a
    // picker under the pointer turned.
    static bool wheel(ui::Point screenPoint, double deltaY);
    // One step up (-1) or down (1). True when a picker turned.
    static bool step(int rows);
};

} // namespace desktop
