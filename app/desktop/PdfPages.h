#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdio>

namespace desktop {

// The drawing of a PDF document's pages into pictures. It runs in the
// drawing helper (DocumentDrawing), never in the client: the PDF library may
// spin forever or grow without bound on a bad file, holding its
// process-wide lock, and only a process of its own can be stopped.
class PdfPages {
public:
    PdfPages() = delete;

    // A page's picture holds at most this many pixels and is at most this
    // tall (within what Qt's images and painters take).
    static constexpr double kPagePixels = 16.0 * 1024 * 1024;
    static constexpr int kPageHeight = 32767;
    // At most this many pages are drawn, and this many pixels in all.
    static constexpr int kPages = 100;
    static constexpr double kDocumentPixels = 160.0 * 1024 * 1024;

    // Whether the file is a PDF document: "%PDF-" within its first 1024
    // bytes, whatever its name.
    static bool isPdf(const QString& path);
    // The size of the picture of a page of `points`, `widthPixels` wide or
    // less to stay within the bounds above; an empty size for a page that
    // has none (no size, or not a finite one).
    static QSize pictureSize(const QSizeF& points, int widthPixels);
    // Draws the document's pages into `folder` as "page-N.png" and writes a
    // line for each when it is complete ("N"), then "cut" when the bounds
    // left pages out; answers the process's exit status (0: the document
    // was read).
    static int draw(const QString& pdfPath, const QString& folder, int widthPixels, std::FILE* report);
};

} // namespace desktop
