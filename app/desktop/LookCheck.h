#pragma once

#include "platform/ui/Geometry.h"

#include <QImage>

#include <string>
#include <vector>

namespace desktop {

// The faults of look that a program can see in a picture of the screen
// (`frame`, `pixelRatio` device pixels per point) against the kit's views
// on screen:
//   - a table row left unpainted: a row whose picture is (nearly) all black;
//   - a text cut that its frame could hold: a one-line label whose text,
//     measured as the painter draws it, is wider than the label, where the
//     label's superview has the room for it;
//   - a toast that never paints: the kit shows a toast, and its place in the
//     picture has no dark box;
//   - a document that paints nothing: a page shows a document, and its
//     place in the picture has no ink.
// Each fault is one line naming what was seen.
class LookCheck {
public:
    LookCheck() = delete;

    static std::vector<std::string> faults(const QImage& frame, double pixelRatio);
    // Whether some pixels of the rectangle (points) are ink (dark), every
    // pixel looked at: a document's text is thin.
    static bool inked(const QImage& frame, double pixelRatio, const ui::Rect& rect);
};

} // namespace desktop
