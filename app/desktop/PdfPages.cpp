/*
 * Turns a PDF file into one PNG per page, each as wide as asked unless the per-page pixel or
 * height bounds make it narrower. Pages are drawn in order, and each saved page is reported on the
 * stream and flushed at once. The first page past the page-count or total-pixel bound stops the
 * run with "cut".
 */
#include "app/desktop/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace desktop {

// A file that cannot be opened is not a PDF; at most 1024 bytes are read.
bool PdfPages::isPdf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(1024).contains("%PDF-");
}

// Example: an A4 page, 595×842 points, at 2000 pixels is under both bounds, so it stays 2000 wide
// and becomes round(2000 × 1.415) = 2830 tall.
QSize PdfPages::pictureSize(const QSizeF& points, int widthPixels) {
    const double w = points.width();
    const double h = points.height();
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || widthPixels <= 0) return {};
    const double aspect = h / w;
    double width = widthPixels;
    // Fewer pixels a side for a page that would pass the bounds, down to one
    // pixel wide; a page still taller than that is squeezed.
    width = std::min(width, std::sqrt(kPagePixels / aspect));
    width = std::min(width, kPageHeight / aspect);
    width = std::max(1.0, std::floor(width));
    // The clamp matters only when one pixel wide is still too tall; the height is then cut to the
    // bound.
    const double height = std::clamp(std::round(width * aspect), 1.0, static_cast<double>(kPageHeight));
    return {static_cast<int>(width), static_cast<int>(height)};
}

int PdfPages::draw(const QString& pdfPath, const QString& folder, int widthPixels, std::FILE* report) {
    QPdfDocument document;
    // A file that does not load, or has no pages, gives status 1.
    if (document.load(pdfPath) != QPdfDocument::Error::None || document.pageCount() <= 0) return 1;
    const QDir dir(folder);
    double pixels = 0;
    const int count = document.pageCount();
    for (int i = 0; i < count; ++i) {
        const QSize size = pictureSize(document.pagePointSize(i), widthPixels);
        // A page with no usable size is skipped: it counts toward neither bound and gets no line.
        if (size.isEmpty()) continue;
        pixels += static_cast<double>(size.width()) * size.height();
        // The page's pixels are added before the check, so the page that would pass the total is
        // not drawn; at most 100 pages are drawn.
        if (i >= kPages || pixels > kDocumentPixels) {
            std::fputs("cut\n", report);
            break;
        }
        // On white: the renderer leaves what the page does not paint clear.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, document.render(i, size));
        // A failed save answers 1 at once; pages already saved stay, and their lines were already
        // written.
        if (!picture.save(dir.filePath(QStringLiteral("page-%1.png").arg(i + 1)), "PNG")) return 1;
        std::fprintf(report, "%d\n", i + 1);
        std::fflush(report);
    }
    std::fflush(report);
    return 0;
}

} // namespace desktop
