#pragma once

#include "platform/ui/Canvas.h"

namespace ui {

class View;
class Window;

// The paint walk: draws view trees into a canvas as the screen shows them.
// Each view, in its superview's coordinates: moved to its frame (centre,
// transform, bounds origin), its alpha multiplied into its ancestors',
// its shadow, clipped to its bounds (with the corner radius) when it
// masks, its background colour and gradient, its own drawing, its
// children front to back, its overlay, then its border. Hidden and fully
// transparent subtrees are skipped; animations in flight are drawn where
// they are on the main queue's clock.
class Compositor {
public:
    // One view and its subtree, in its superview's coordinates. True when
    // something in it is still animating.
    static bool paint(View& view, Canvas& canvas);
    // Lays out and paints a window (in screen coordinates) and clears its
    // change mark.
    static bool paintWindow(Window& window, Canvas& canvas);
    // The visible windows, back to front by level.
    static bool paintScreen(Canvas& canvas);
    // Whether a visible window needs a repaint, or the set of visible
    // windows changed since the last paintScreen.
    static bool needsPaint();
    // Called when a window shows or hides.
    static void noteScreenChanged();
};

} // namespace ui
