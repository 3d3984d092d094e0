/*
 * Converts kit colours, rectangles, fonts and images into Qt's types. An image's pixels come from
 * its raw RGBA pixels, else its encoded data, else its recorded drawing, whichever is present
 * first, always as premultiplied ARGB. `toQImage` keeps one result per live image.
 */
#include "app/desktop/QtConvert.h"

#include "app/desktop/PainterCanvas.h"

#include <QPainter>

#include <cmath>
#include <unordered_map>

namespace desktop {

QColor toQColor(const ui::Color& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

QRectF toQRect(const ui::Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }

QFont toQFont(const ui::Font& font) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    // The size is rounded to whole pixels and is at least 1: 13.6 gives 14, 0.2 gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size))));
    f.setBold(font.weight == ui::FontWeight::bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

namespace {

QImage decode(const ui::Image& image) {
    if (!image.pixels().empty()) {
        // The rows are read as packed, four bytes a pixel. This QImage only wraps the image's
        // bytes, so it is the conversion that gives the returned pixels their own copy.
        QImage pixels(image.pixels().data(), static_cast<int>(image.pixelWidth()),
                      static_cast<int>(image.pixelHeight()), static_cast<int>(image.pixelWidth() * 4),
                      QImage::Format_RGBA8888);
        return pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied); // a deep copy
    }
    if (!image.data().empty()) {
        // Data Qt cannot decode falls through to the drawing, if any.
        QImage decoded = QImage::fromData(image.data().data(), static_cast<int>(image.data().size()));
        if (!decoded.isNull()) return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (!image.drawing().empty()) {
        // The drawing is rendered at the image's scale: a 10×10-point image at scale 2 gets 20×20
        // pixels. A scale of 0 or less counts as 1.
        const double scale = image.scale() > 0 ? image.scale() : 1.0;
        QImage drawn(static_cast<int>(std::ceil(image.size().width * scale)),
                     static_cast<int>(std::ceil(image.size().height * scale)), QImage::Format_ARGB32_Premultiplied);
        if (drawn.isNull()) return {};
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        PainterCanvas canvas(painter);
        canvas.play(image.drawing());
        return drawn;
    }
    return {};
}

// The weak pointer tells a live image apart from a new one later made at the same address.
struct Cached {
    std::weak_ptr<const ui::Image> image;
    QImage pixels;
};

} // namespace

QImage toQImage(const std::shared_ptr<const ui::Image>& image) {
    if (!image) return {};
    // Images are immutable: each is turned into pixels once while it lives.
    static std::unordered_map<const ui::Image*, Cached> cache;
    auto it = cache.find(image.get());
    // An entry counts only if its image is still alive and is this very image; a freed image's
    // address reused by a new one misses.
    if (it != cache.end() && it->second.image.lock() == image) return it->second.pixels;
    // Past 512 entries, those whose images are gone are dropped; live ones stay, so the map can
    // still hold more.
    if (cache.size() > 512) std::erase_if(cache, [](const auto& entry) { return entry.second.image.expired(); });
    QImage pixels = decode(*image);
    if (!pixels.isNull() && image->scale() > 0) {
        // The pixels may be the encoded file's, whatever the scale says: fit
        // them to the image's size in points.
        pixels.setDevicePixelRatio(image->size().width > 0 ? pixels.width() / image->size().width : image->scale());
    }
    // Null results are cached too, so a failed decode is not retried while the image lives.
    cache[image.get()] = {image, pixels};
    return pixels;
}

} // namespace desktop
