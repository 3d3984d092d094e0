/*
 * Decides how an image is drawn, then splits images with cap insets into a three-by-three grid of
 * parts. draw passes the tint on only when the image counts as a template, drawShape always passes
 * its colour, and drawParts does the drawing.
 */
#include "platform/ui/ImagePainter.h"

#include <algorithm>
#include <array>

namespace ui {

void ImagePainter::draw(Canvas& canvas, const ImagePtr& image, const Rect& rect, const Color& tint,
                        bool automaticIsTemplate) {
    if (!image || rect.isEmpty()) return;
    const auto mode = image->renderingMode();
    // alwaysOriginal is never a template; automatic becomes one only where the caller says so.
    const bool isTemplate = mode == Image::RenderingMode::alwaysTemplate ||
                            (mode == Image::RenderingMode::automatic && automaticIsTemplate);
    drawParts(canvas, image, rect, isTemplate ? std::optional<Color>(tint) : std::nullopt);
}

void ImagePainter::drawShape(Canvas& canvas, const ImagePtr& image, const Rect& rect, const Color& color) {
    if (image && !rect.isEmpty()) drawParts(canvas, image, rect, color);
}

void ImagePainter::drawParts(Canvas& canvas, const ImagePtr& image, const Rect& rect,
                             const std::optional<Color>& drawTint) {
    const EdgeInsets caps = image->capInsets();
    const Size size = image->size();
    // Without caps the image is drawn whole; a tinted one goes through drawImagePart with its full
    // source rectangle.
    if (caps == EdgeInsets{}) {
        if (drawTint)
            canvas.drawImagePart(image, {{0, 0}, size}, rect, drawTint);
        else
            canvas.drawImage(image, rect);
        return;
    }
    // The caps keep their size unless the rectangle is too small for them.
    const double left = std::min(caps.left, rect.size.width / 2), right = std::min(caps.right, rect.size.width / 2);
    const double top = std::min(caps.top, rect.size.height / 2), bottom = std::min(caps.bottom, rect.size.height / 2);
    // Source columns use the full caps, so a squeezed cap still shows its whole source part,
    // compressed.
    const std::array<double, 4> sx{0, caps.left, size.width - caps.right, size.width};
    const std::array<double, 4> sy{0, caps.top, size.height - caps.bottom, size.height};
    // The parts meet on whole device pixels: two parts that each cover part
    // of a pixel on their shared edge would leave a light seam there.
    const Point from = canvas.pixelAligned({rect.minX() + left, rect.minY() + top});
    const Point to = canvas.pixelAligned({rect.maxX() - right, rect.maxY() - bottom});
    const std::array<double, 4> dx{rect.minX(), from.x, to.x, rect.maxX()};
    const std::array<double, 4> dy{rect.minY(), from.y, to.y, rect.maxY()};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const Rect source{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            const Rect target{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            // Parts with no width or height, in source or target, are skipped; this covers zero
            // caps and a target too small for a middle.
            if (source.size.width <= 0 || source.size.height <= 0 || target.size.width <= 0 ||
                target.size.height <= 0)
                continue;
            canvas.drawImagePart(image, source, target, drawTint);
        }
    }
}

} // namespace ui
