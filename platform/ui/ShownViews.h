#pragma once

#include <functional>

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
};

} // namespace ui
