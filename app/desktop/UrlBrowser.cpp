#include "app/desktop/UrlBrowser.h"

#include "app/desktop/SchemeHandlers.h"

#include "platform/ui/Application.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

namespace desktop {

namespace {

bool openWithDesktop(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// Longest number dialled: a full international number (15 digits) with
// room for an extension.
constexpr std::size_t kMostNumberDigits = 20;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// "tel:" followed by a number, as the text that leaves reads (nothing
// percent-encoded): digits, with a leading "+" at most.
bool isTelephoneNumber(std::string_view url) {
    if (!startsWithNoCase(url, "tel:")) return false;
    std::string_view number = url.substr(4);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    return !number.empty() && number.size() <= kMostNumberDigits &&
           std::all_of(number.begin(), number.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// A web address whose authority is the host (and port) alone: one with
// user info ("https://example.com@evil.example/") shows one site and opens
// another.
bool isWebAddress(std::string_view url, const QUrl& parsed) {
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    if (parsed.host().isEmpty() || !parsed.userInfo().isEmpty()) return false;
    const std::size_t from = url.find("://");
    if (from == std::string_view::npos) return false;
    const std::string_view rest = url.substr(from + 3);
    return rest.substr(0, rest.find_first_of("/?#")).find('@') == std::string_view::npos;
}

} // namespace

UrlBrowser::UrlBrowser(Open open, Handles handles)
    : open_(open ? std::move(open) : Open(openWithDesktop)),
      handles_(handles ? std::move(handles) : Handles(desktopHandlesScheme)) {}

bool UrlBrowser::canOpen(const std::string& url) const {
    if (isTelephoneNumber(url)) return handles_("tel");
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && isWebAddress(url, parsed);
}

bool UrlBrowser::open(const std::string& url) { return canOpen(url) && open_(url); }

void UrlBrowser::install(Open open, Handles handles) {
    ui::Application::shared().setUrlOpener(std::make_shared<UrlBrowser>(std::move(open), std::move(handles)));
}

} // namespace desktop
