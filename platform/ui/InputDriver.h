#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

// Input as a person gives it, through the same paths as real input: the
// front-most visible window under the finger, hit-testing, recognisers,
// the responder chain, text-field delegates and control events. Tests and
// the desktop front end use it. Main thread only.
class InputDriver {
public:
    // A tap at the centre of the view (of its visible part, when its window
    // is on screen). True when the touch landed on the view or inside it.
    static bool tap(const View& view);
    // A tap at a point in the view's own coordinates.
    static bool tapAt(const View& view, Point point);
    // A tap at a point of the screen; the window under it takes the touch.
    // Answers the view that the touch landed on (null when none).
    static std::shared_ptr<View> tapScreen(Point screenPoint);
    // A finger put down at the first point, moved through the others and
    // lifted at the last; points in the view's own coordinates.
    static void drag(const View& view, const std::vector<Point>& path);
    static void dragScreen(const std::vector<Point>& screenPath);
    // Where a point of the view's coordinates is on the screen.
    static Point toScreen(const View& view, Point point);
};

} // namespace ui
