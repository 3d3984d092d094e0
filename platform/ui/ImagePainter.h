#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui {

// Draws an image as views show one: a template image as its shape in the
// tint colour, a resizable image in nine parts (the corners as they are,
// the edges stretched along, the middle both ways).
class ImagePainter {
public:
    // `automaticIsTemplate`: whether an image of automatic rendering mode is
    // a template where it is drawn (system buttons, bars).
    static void draw(Canvas& canvas, const ImagePtr& image, const Rect& rect, const Color& tint,
                     bool automaticIsTemplate = false);
    // The image's shape (as drawn by draw) filled with a colour: a pressed
    // image is darkened by its shape in translucent black.
    static void drawShape(Canvas& canvas, const ImagePtr& image, const Rect& rect, const Color& color);
    // The image as it is (with a tint: its shape in that colour), a
    // resizable one in its nine parts, meeting on whole device pixels.
    static void drawParts(Canvas& canvas, const ImagePtr& image, const Rect& rect, const std::optional<Color>& tint);
};

} // namespace ui
