/*
 * While alive, intercepts QDesktopServices for the given schemes: open records each URL as text
 * instead of launching it.
 */
#include "DesktopOpenerSpy.h"

#include <QDesktopServices>

namespace desktop::testing {

DesktopOpenerSpy::DesktopOpenerSpy(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopOpenerSpy::~DesktopOpenerSpy() {
    // Unregistering keeps later openings of these schemes from reaching a destroyed handler.
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void DesktopOpenerSpy::open(const QUrl& url) { opened_.push_back(url.toString().toStdString()); }

} // namespace desktop::testing
