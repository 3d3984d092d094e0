#include "app/desktop/UrlBrowser.h"

#include "platform/ui/Application.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>

namespace desktop {

namespace {

bool openInDesktopBrowser(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

} // namespace

UrlBrowser::UrlBrowser(Open open) : open_(open ? std::move(open) : Open(openInDesktopBrowser)) {}

bool UrlBrowser::canOpen(const std::string& url) const {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

bool UrlBrowser::open(const std::string& url) { return canOpen(url) && open_(url); }

void UrlBrowser::install(Open open) {
    ui::Application::shared().setUrlOpener(std::make_shared<UrlBrowser>(std::move(open)));
}

} // namespace desktop
