#include "app/desktop/AppSchemes.h"

#include "shell/QVWebViewController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace desktop {

namespace {

QByteArray outcomeScheme() { return QByteArray(QVWebViewController::outcomeScheme); }

// Refuses every request: an app scheme's address is read by the app, never
// loaded.
class RefusingHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

RefusingHandler* handler() {
    // One for every profile, gone with the application.
    static QPointer<RefusingHandler> one;
    if (!one) one = new RefusingHandler(QCoreApplication::instance());
    return one;
}

} // namespace

void AppSchemes::registerWithEngine() {
    if (QWebEngineUrlScheme::schemeByName(outcomeScheme()).name() == outcomeScheme()) return;
    // "p2p://<page>?status=..&message=..": the address is kept as written,
    // its query unchanged.
    QWebEngineUrlScheme scheme(outcomeScheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void AppSchemes::installOn(QWebEngineProfile& profile) {
    if (!profile.urlSchemeHandler(outcomeScheme())) profile.installUrlSchemeHandler(outcomeScheme(), handler());
}

bool AppSchemes::isAppScheme(const QString& scheme) {
    return scheme.compare(QLatin1String(QVWebViewController::outcomeScheme), Qt::CaseInsensitive) == 0;
}

} // namespace desktop
