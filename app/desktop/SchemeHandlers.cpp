#include "app/desktop/SchemeHandlers.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

namespace desktop {
namespace {

// Whether the associations file names an application for the MIME type
// in a section that adds one (not in "[Removed Associations]").
bool fileNamesHandler(const QString& path, const QString& mimeType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    bool adding = false;
    const QString key = mimeType + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            adding = line != QLatin1String("[Removed Associations]");
            continue;
        }
        if (!adding || !line.startsWith(key)) continue;
        const QString applications = line.mid(key.size());
        if (!applications.split(QLatin1Char(';'), Qt::SkipEmptyParts).isEmpty()) return true;
    }
    return false;
}

} // namespace

bool desktopHandlesScheme(const std::string& scheme) {
    if (scheme.empty()) return false;
    const QString mimeType = QStringLiteral("x-scheme-handler/") + QString::fromStdString(scheme).toLower();
    QStringList files;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/mimeinfo.cache");
    for (const QString& file : files)
        if (fileNamesHandler(file, mimeType)) return true;
    return false;
}

} // namespace desktop
