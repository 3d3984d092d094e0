/*
 * Draws images in an offscreen context: a solid colour fill, and an existing image redrawn at a
 * scaled size.
 */
#include "core/foundation/view/ImageColor.h"

#include "platform/ui/ImageContext.h"

ui::ImagePtr ImageColor::qv_createImageWithColor(const ui::Color& color, ui::Size size) {
    // Zero, negative and NaN sizes all fail this test, so no context is made for them.
    if (!(size.width > 0 && size.height > 0)) return nullptr;
    ui::ImageContext context(size, false, 0);
    context.canvas().setFillColor(color);
    context.canvas().fillRect({{0, 0}, size});
    return context.image();
}

ui::ImagePtr ImageColor::qv_scaleToSize(const ui::ImagePtr& image, double ratio) {
    if (!image) return nullptr;
    const ui::Size size{image->size().width * ratio, image->size().height * ratio};
    if (!(size.width > 0 && size.height > 0)) return nullptr;
    // Scale 1.0 makes points equal pixels: ratio 0.5 on a 100×40 image gives a 50×20 pixel image.
    ui::ImageContext context(size, false, 1.0);
    context.canvas().drawImage(image, {{0, 0}, size});
    return context.image();
}
