#pragma once

#include "platform/ui/Geometry.h"

namespace desktop {

// The mouse wheel (or a touchpad's two fingers) over the screen: the
// innermost scroll view under the pointer that can still move that way
// scrolls by the delta, held to its content; one at its end leaves the
// wheel to the scroll view around it. Paging views (carousels) are left to
// the finger.
class WheelScroll {
public:
    WheelScroll() = delete;

    // The delta in points, as the content offset changes (positive: towards
    // the end of the content). True when a scroll view moved.
    static bool scroll(ui::Point screenPoint, ui::Point delta);
};

} // namespace desktop
