#include "app/desktop/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

namespace desktop {

namespace {

const char* const kStyle =
    "body{margin:0;background:#e6e6e6}::-webkit-scrollbar{width:0;height:0}"
    "img{display:block;width:100%;margin:0 0 8px 0;background:#fff}"
    "p{margin:24px 16px;font:15px sans-serif;color:#555}";

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString page(const QString& body) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                          "content=\"width=device-width\"><style>%1</style></head><body>%2</body></html>")
        .arg(QString::fromLatin1(kStyle), body);
}

} // namespace

bool PdfPages::isPdf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

QString PdfPages::write(const QString& pdfPath, const QString& folder, int widthPixels, const QString& unreadableText) {
    const QDir dir(folder);
    const QString index = dir.filePath(QStringLiteral("index.html"));
    QPdfDocument document;
    QString body;
    if (document.load(pdfPath) == QPdfDocument::Error::None && document.pageCount() > 0) {
        for (int i = 0; i < document.pageCount(); ++i) {
            const QSizeF points = document.pagePointSize(i);
            if (points.width() <= 0 || points.height() <= 0) continue;
            const QSize size(widthPixels, static_cast<int>(widthPixels * points.height() / points.width()));
            // On white: the renderer leaves what the page does not paint clear.
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter(&picture).drawImage(0, 0, document.render(i, size));
            const QString name = QStringLiteral("page-%1.png").arg(i + 1);
            if (!picture.save(dir.filePath(name), "PNG")) continue;
            body += QStringLiteral("<img src=\"%1\" alt=\"%2\">").arg(name).arg(i + 1);
        }
    }
    if (body.isEmpty()) body = QStringLiteral("<p>%1</p>").arg(unreadableText.toHtmlEscaped());
    writeText(index, page(body));
    return index;
}

} // namespace desktop
