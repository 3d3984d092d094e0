#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

// Images made by drawing.
class ImageColor {
public:
    // An image of the size filled with the colour, not opaque, at the
    // screen's scale.
    static ui::ImagePtr qv_createImageWithColor(const ui::Color& color, ui::Size size);
    // The image redrawn at its size times the ratio, at scale 1; null for no
    // image or a size that is not positive.
    static ui::ImagePtr qv_scaleToSize(const ui::ImagePtr& image, double ratio);
};
