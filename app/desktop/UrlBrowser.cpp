#include "app/desktop/UrlBrowser.h"

#include "app/desktop/SchemeHandlers.h"

#include "platform/ui/Application.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cctype>

#include <memory>

namespace desktop {

namespace {

bool openWithDesktop(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// "tel:" followed by a number: digits, with a leading "+" at most.
bool isTelephoneNumber(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) != 0 || url.hasQuery() ||
        url.hasFragment())
        return false;
    std::string number = url.path().toStdString();
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

UrlBrowser::UrlBrowser(Open open, Handles handles)
    : open_(open ? std::move(open) : Open(openWithDesktop)),
      handles_(handles ? std::move(handles) : Handles(desktopHandlesScheme)) {}

bool UrlBrowser::canOpen(const std::string& url) const {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !parsed.host().isEmpty();
    return isTelephoneNumber(parsed) && handles_("tel");
}

bool UrlBrowser::open(const std::string& url) { return canOpen(url) && open_(url); }

void UrlBrowser::install(Open open, Handles handles) {
    ui::Application::shared().setUrlOpener(std::make_shared<UrlBrowser>(std::move(open), std::move(handles)));
}

} // namespace desktop
