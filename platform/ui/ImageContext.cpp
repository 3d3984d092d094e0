/*
 * Records drawing on a canvas and wraps it, with the context's size, scale and opacity, as an
 * image; a scale of zero or below takes the main screen's.
 */
#include "platform/ui/ImageContext.h"

#include "platform/ui/Screen.h"

namespace ui {

ImageContext::ImageContext(Size size, bool opaque, double scale)
    : size_(size), opaque_(opaque), scale_(scale > 0 ? scale : Screen::main().scale()) {}

ImagePtr ImageContext::image() { return Image::fromDrawing(canvas_.ops(), size_, scale_, opaque_); }

} // namespace ui
