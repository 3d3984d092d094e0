#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <vector>

namespace ui {

class View;

// What a person can see of a view tree, as the desktop front end's keys,
// web pages and look check read it. Main thread only.
class ShownViews {
public:
    ShownViews() = delete;

    // Whether the view itself shows: not hidden and not (all but) fully
    // transparent. Its superviews are not looked at.
    static bool isShown(const View& view);
    // The front-most view of the tree that matches: depth first, the last
    // subview (drawn on top) first, a view after its subviews; subtrees
    // that do not show are skipped.
    static View* frontMost(View& root, const std::function<bool(View&)>& match);
    // The view's place on the screen (its window's frame and bounds
    // applied); empty when it is in no window.
    static Rect onScreen(const View& view);
    // Where the kit paints an overlay over the view's place, in screen
    // points: the keyboard, a toast, a progress HUD's box and, in a window
    // in front of the view's, an alert's or a sheet's panel (such a window
    // without a panel covers the whole screen). Only those that meet the
    // view's place; none when the view is in no window. A front end that
    // shows a widget of its own there (a web page) leaves these places to
    // the kit's painting.
    static std::vector<Rect> overlaysOver(const View& view);
};

} // namespace ui
