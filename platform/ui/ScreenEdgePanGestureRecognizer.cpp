/*
 * Lets the base pan record its start, then fails the gesture when that start, in view coordinates
 * (window coordinates if there is no view), lies beyond edgeWidth.
 */
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include "platform/ui/View.h"

namespace ui {

void ScreenEdgePanGestureRecognizer::touchesBegan(const TouchSet& touches) {
    PanGestureRecognizer::touchesBegan(touches);
    const Point start = view() ? view()->convertPointFrom(startInWindow(), nullptr) : startInWindow();
    if (start.x > edgeWidth) fail();
}

} // namespace ui
