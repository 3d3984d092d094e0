/*
 * Shows the image that currentImage picks, placed in the bounds by the content mode and drawn
 * through ImagePainter, with an optional overlay of its shape. It also holds a cancel callback for
 * a pending load. Setting a new load, setting an image and destruction each call that callback
 * once and drop it.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ImagePainter.h"

#include <algorithm>
#include <utility>

namespace ui {

// Image views take no touches unless interaction is enabled again afterwards.
ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// The frame takes the image's point size; a null image gives a zero frame.
ImageView::ImageView(ImagePtr image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}}) {
    image_ = std::move(image);
}

ImageView::~ImageView() { giveUpPendingLoad(); }

void ImageView::giveUpPendingLoad() {
    // exchange empties the slot before the call, so the cancel runs at most once, even if it calls
    // back into the view.
    if (auto cancel = std::exchange(pendingLoad_, nullptr)) cancel();
}

void ImageView::setPendingLoad(std::function<void()> cancel) {
    giveUpPendingLoad();
    pendingLoad_ = std::move(cancel);
}

void ImageView::setImage(ImagePtr image) {
    giveUpPendingLoad();
    // Setting the same image still cancels a pending load, then returns without redrawing.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(ImagePtr image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

// Without an image, the offered size comes back unchanged.
Size ImageView::sizeThatFits(Size size) const { return image_ ? image_->size() : size; }

void ImageView::setContentMode(ContentMode mode) {
    if (mode == contentMode_) return;
    contentMode_ = mode;
    setNeedsDisplay();
}

void ImageView::setAutomaticImagesAreTemplates(bool templates) {
    if (templates == automaticIsTemplate_) return;
    automaticIsTemplate_ = templates;
    setNeedsDisplay();
}

void ImageView::setDarkened(bool darkened) {
    if (darkened == darkened_) return;
    darkened_ = darkened;
    setNeedsDisplay();
}

Rect ImageView::imageRect(const Rect& b) const {
    const ImagePtr image = currentImage();
    const Size s = image ? image->size() : Size{};
    auto centred = [&](Size size) {
        return Rect{b.minX() + (b.size.width - size.width) / 2, b.minY() + (b.size.height - size.height) / 2,
                    size.width, size.height};
    };
    const double midX = b.minX() + (b.size.width - s.width) / 2, midY = b.minY() + (b.size.height - s.height) / 2;
    const double right = b.maxX() - s.width, bottom = b.maxY() - s.height;
    switch (contentMode_) {
    case ContentMode::scaleToFill:
    case ContentMode::redraw: return b;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
        // An image with no size fills the bounds rather than dividing by zero.
        if (s.width <= 0 || s.height <= 0) return b;
        const double kx = b.size.width / s.width, ky = b.size.height / s.height;
        // For bounds of 100x50 and a 20x20 image, kx is 5 and ky is 2.5: fit takes 2.5 and gives a
        // 50x50 rectangle at x 25; fill takes 5 and gives 100x100 at y -25.
        const double k = contentMode_ == ContentMode::scaleAspectFit ? std::min(kx, ky) : std::max(kx, ky);
        return centred({s.width * k, s.height * k});
    }
    case ContentMode::center: return centred(s);
    case ContentMode::top: return {midX, b.minY(), s.width, s.height};
    case ContentMode::bottom: return {midX, bottom, s.width, s.height};
    case ContentMode::left: return {b.minX(), midY, s.width, s.height};
    case ContentMode::right: return {right, midY, s.width, s.height};
    case ContentMode::topLeft: return {b.minX(), b.minY(), s.width, s.height};
    case ContentMode::topRight: return {right, b.minY(), s.width, s.height};
    case ContentMode::bottomLeft: return {b.minX(), bottom, s.width, s.height};
    case ContentMode::bottomRight: return {right, bottom, s.width, s.height};
    }
    return b;
}

void ImageView::draw(Canvas& canvas, const Rect& rect) {
    const ImagePtr image = currentImage();
    if (!image) return;
    const Rect where = imageRect(rect);
    ImagePainter::draw(canvas, image, where, tintColor(), automaticIsTemplate_);
    // The shape is drawn over the image in the same rectangle while darkened is set.
    if (darkened_) ImagePainter::drawShape(canvas, image, where, Color::white(0, 0.3));
}

} // namespace ui
