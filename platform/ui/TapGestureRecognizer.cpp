/*
 * Recognizes a tap: it fails once the finger strays more than allowableMovement from its start in
 * window coordinates, and ends only if it is still possible and shouldBegin agrees when the finger
 * lifts.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesBegan(const TouchSet& touches) { remember(touches); }

void TapGestureRecognizer::touchesMoved(const TouchSet& touches) {
    remember(touches);
    const Point a = startInWindow(), b = lastInWindow();
    if (std::hypot(b.x - a.x, b.y - a.y) > allowableMovement) fail();
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches) {
    remember(touches);
    if (state() != State::possible) return;
    const Point a = startInWindow(), b = lastInWindow();
    // Start (0,0), lift at (6,8): distance 10, not over the limit, so it ends; (6,9) is about 10.8
    // and fails.
    if (std::hypot(b.x - a.x, b.y - a.y) > allowableMovement || !shouldBegin()) {
        fail();
        return;
    }
    setState(State::ended);
}

} // namespace ui
