#pragma once

#include <QString>

namespace desktop {

// A PDF document shown as a web page: Qt's PDF renderer draws each page
// into a picture, and a page in the same folder shows them one under the
// other, as wide as the view. Every call may run off the main thread.
class PdfPages {
public:
    PdfPages() = delete;

    // Whether the file is a PDF document (by its first bytes, whatever its name).
    static bool isPdf(const QString& path);
    // Writes the pictures of the document's pages, `widthPixels` wide, and
    // the page that shows them into `folder`, and answers that page's path.
    // A document that cannot be read gets a page with `unreadableText`.
    static QString write(const QString& pdfPath, const QString& folder, int widthPixels, const QString& unreadableText);
};

} // namespace desktop
