#include "app/desktop/BrowserEngine.h"

#include "app/desktop/AppSchemes.h"
#include "app/desktop/BrowserPage.h"
#include "app/desktop/DocumentDrawing.h"
#include "app/desktop/SessionProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace desktop {

namespace {

std::vector<BrowserEngine*>& engines() {
    static std::vector<BrowserEngine*> all;
    return all;
}

// The session's profile, kept in memory only (no cookies or cache on disk).
QWebEngineProfile* profile() { return SessionProfile::current(); }

ui::WebNavigationType kitType(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return ui::WebNavigationType::linkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted: return ui::WebNavigationType::formSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return ui::WebNavigationType::backForward;
    case QWebEnginePage::NavigationTypeReload: return ui::WebNavigationType::reload;
    default: return ui::WebNavigationType::other;
    }
}

// The engine's network error codes (its "net::ERR_..." numbers) as the
// platform's URL error codes.
ui::WebError kitError(const QWebEngineLoadingInfo& info) {
    const std::string text = info.errorString().toStdString();
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        return {ui::WebError::serverCertificateUntrusted, text};
    switch (info.errorCode()) {
    case -3: return {ui::WebError::cancelled, text};                     // aborted
    case -7: case -118: return {ui::WebError::timedOut, text};           // timed out
    case -106: return {ui::WebError::notConnected, text};                // internet disconnected
    case -300: case -301: return {ui::WebError::badUrl, text};           // invalid or unknown address
    default: return {ui::WebError::cannotConnect, text};
    }
}

// A document's pages are drawn this many pixels a point of the view's
// width: sharp also in a window of twice the phone's size.
constexpr double kDocumentPixelsPerPoint = 3;

// The scripts given before a page is there, waiting in the page for its
// document, and the page's count of those that ran.
const QString kPendingScript = QStringLiteral("qv-pending-script");
const QString kPendingRan = QStringLiteral("__qvPendingScriptsRan");

// Whether an address has a site of its own (a page's, or a local file's),
// and whether two are of one site (scheme, host and port); an address of
// no site of its own (data, about, blob) is of none.
bool hasOrigin(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) {
        return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
    };
    return hasOrigin(a) && hasOrigin(b) && a.scheme().toLower() == b.scheme().toLower() &&
           a.host().toLower() == b.host().toLower() && port(a) == port(b);
}

bool hiddenOrClear(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (!ui::ShownViews::isShown(*v)) return true;
    return false;
}

bool windowShown(const ui::Window& window) {
    const auto windows = ui::Application::shared().windows();
    return std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == &window; });
}

// Whether the local file is one of the app's own bundled pages, by its
// place among the resources; any other local file is a download.
bool isBundledPage(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    const QString resources =
        QDir(QString::fromStdString(base::Resources::directory().string())).canonicalPath() + QLatin1Char('/');
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return resources.size() > 1 && !file.isEmpty() && file.startsWith(resources);
}

// The text of a bundled page that is HTML under a name the engine does not
// take for HTML (the engine would show its source): a phone's web archive
// of a page, say. Nothing for files named as HTML.
std::optional<QString> bundledHtmlUnderOtherName(const QUrl& url) {
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("xhtml"))
        return std::nullopt;
    QFile file(url.toLocalFile());
    // The engine takes HTML text of up to 2 MB.
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    const QString start = text.left(64).trimmed().toLower();
    if (!start.startsWith(QLatin1String("<!doctype html")) && !start.startsWith(QLatin1String("<html"))) return std::nullopt;
    return text;
}

// The part of a widget at `geometry` (pixels, `scale` a point) that the
// kit's overlays leave to it: the page is a widget above the window's
// painting and would hide them.
QRegion yielded(const ui::WebView& webView, const ui::Rect& place, const QRect& geometry, double scale) {
    QRegion shown(QRect(QPoint(), geometry.size()));
    for (const ui::Rect& cover : ui::ShownViews::overlaysOver(webView)) {
        const int left = static_cast<int>(std::floor((cover.minX() - place.origin.x) * scale));
        const int top = static_cast<int>(std::floor((cover.minY() - place.origin.y) * scale));
        const int right = static_cast<int>(std::ceil((cover.maxX() - place.origin.x) * scale));
        const int bottom = static_cast<int>(std::ceil((cover.maxY() - place.origin.y) * scale));
        shown -= QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return shown;
}

} // namespace

void BrowserEngine::install(QWidget* host, PinnedSite site) {
    QPointer<QWidget> guarded(host);
    ui::WebEngine::setMaker([guarded, site](ui::WebView& webView) -> std::shared_ptr<ui::WebEngine> {
        if (!guarded) return nullptr;
        return std::make_shared<BrowserEngine>(webView, guarded, site);
    });
}

void BrowserEngine::uninstall() { ui::WebEngine::setMaker({}); }

void BrowserEngine::placeAll(double scale) {
    for (BrowserEngine* engine : engines()) engine->place(scale);
}

void BrowserEngine::drawShown(QPainter& painter, double scale) {
    for (BrowserEngine* engine : engines()) {
        if (!engine->view_ || !engine->view_->isVisible()) continue;
        const QRect geometry = engine->view_->geometry();
        painter.save();
        painter.translate(geometry.x() / scale, geometry.y() / scale);
        painter.scale(1 / scale, 1 / scale);
        painter.setClipRegion(engine->shown_);
        painter.drawPixmap(QRect(QPoint(), geometry.size()), engine->view_->grab());
        painter.restore();
    }
}

bool BrowserEngine::pageShown() {
    return std::any_of(engines().begin(), engines().end(),
                       [](BrowserEngine* engine) { return engine->view_ && engine->view_->isVisible(); });
}

std::vector<ui::Rect> BrowserEngine::shownDocuments() {
    std::vector<ui::Rect> places;
    for (BrowserEngine* engine : engines()) {
        const auto webView = engine->webView_.lock();
        if (engine->document_ && engine->view_ && engine->view_->isVisible() && webView)
            places.push_back(ui::ShownViews::onScreen(*webView));
    }
    return places;
}

bool BrowserEngine::shownPageLoading() {
    for (BrowserEngine* engine : engines()) {
        const auto webView = engine->webView_.lock();
        if (engine->view_ && engine->view_->isVisible() && webView && webView->isLoading()) return true;
    }
    return false;
}

BrowserEngine* BrowserEngine::of(const ui::WebView& webView) {
    for (BrowserEngine* engine : engines())
        if (engine->webView_.lock().get() == &webView) return engine;
    return nullptr;
}

BrowserEngine::BrowserEngine(ui::WebView& webView, QWidget* host, PinnedSite site)
    : webView_(std::static_pointer_cast<ui::WebView>(webView.sharedSelf())), site_(std::move(site)),
      host_(host), view_(new QWebEngineView(host)), page_(new BrowserPage(profile(), view_)) {
    view_->hide();
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    takePage();
    engines().push_back(this);
}

void BrowserEngine::takePage() {
    // A local page reads no other local file.
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page_->setDecider([this](const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return decide(url, type, isMainFrame);
    });
    QObject::connect(page_, &QWebEnginePage::loadingChanged, view_,
                     [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, view_, [this](const QUrl& url) { urlChanged(url); });
    QObject::connect(page_, &QWebEnginePage::certificateError, view_,
                     [this](const QWebEngineCertificateError& error) { certificateError(error); });
    view_->setPage(page_);
}

void BrowserEngine::dropPage(BrowserPage* page) {
    page->setDecider([](const QUrl&, QWebEnginePage::NavigationType, bool) { return false; });
    QObject::disconnect(page, nullptr, view_, nullptr);
    page->triggerAction(QWebEnginePage::Stop);
}

void BrowserEngine::endSession() {
    for (BrowserEngine* engine : engines()) {
        if (!engine->view_) continue;
        // The user's page goes with his session, and a load under way ends.
        BrowserPage* old = engine->page_;
        engine->dropPage(old);
        old->setParent(nullptr); // else the view deletes it at once when given the next
        engine->page_ = new BrowserPage(profile(), engine->view_);
        engine->takePage();
        old->deleteLater();
        engine->drawing_.reset();
        engine->scripts_.clear();
        engine->ownLoad_ = false;
        engine->document_ = false;
        engine->loaded_ = false;
        engine->committed_ = false;
        engine->current_ = QUrl();
        engine->shownUrl_ = QUrl();
        engine->foreignFrame_ = false;
        engine->loadForeignFrame_ = false;
        ++engine->loads_;
        const auto webView = engine->webView_.lock();
        if (webView && webView->isLoading()) webView->pageDidFail({ui::WebError::cancelled, "the session ended"});
    }
}

BrowserEngine::~BrowserEngine() {
    engines().erase(std::remove(engines().begin(), engines().end(), this), engines().end());
    if (!view_) return;
    // The page may be in the middle of telling something: it goes with the
    // view once Qt's loop is back.
    dropPage(page_);
    view_->hide();
    view_->deleteLater();
}

void BrowserEngine::later(std::function<void()> work) {
    if (!deciding_) {
        work();
        return;
    }
    // Not while the page waits for a decision: once Qt's loop is back.
    QMetaObject::invokeMethod(view_, std::move(work), Qt::QueuedConnection);
}

void BrowserEngine::load(const ui::UrlRequest& request) {
    if (!view_) return; // its window is gone
    if (deciding_ && request.url == *deciding_) return; // the page goes on with it
    startOwnLoad();
    const QUrl url(QString::fromStdString(request.url));
    if (url.isLocalFile() && !isBundledPage(url)) {
        showDocument(url.toLocalFile());
        return;
    }
    if (auto html = url.isLocalFile() ? bundledHtmlUnderOtherName(url) : std::nullopt) {
        htmlBase_ = url;
        later([page = QPointer<BrowserPage>(page_), text = std::move(*html), url] {
            if (page) page->setHtml(text, url);
        });
        return;
    }
    later([page = QPointer<BrowserPage>(page_), url] {
        if (page) page->load(url);
    });
}

void BrowserEngine::showDocument(const QString& path) {
    document_ = true;
    const DocumentDrawing::Texts texts{QString::fromStdString(base::localized("str_document_unreadable")),
                                       QString::fromStdString(base::localized("str_document_cut"))};
    auto folder = std::make_shared<QTemporaryDir>();
    documentFolder_ = folder; // the pictures of the document shown before go
    if (!folder->isValid()) {
        later([page = QPointer<BrowserPage>(page_), texts] {
            if (page) page->setHtml(QStringLiteral("<p>%1</p>").arg(texts.unreadable.toHtmlEscaped()));
        });
        return;
    }
    const auto webView = webView_.lock();
    const double points = webView ? webView->bounds().size.width : 0;
    const int width = static_cast<int>(std::clamp(std::round(points * kDocumentPixelsPerPoint), 1.0, 4096.0));
    // The page that shows the pictures is loaded unless another load has
    // begun meanwhile (which also ends the drawing).
    const auto load = loads_;
    drawing_ = std::make_unique<DocumentDrawing>(path, folder->path(), width, texts, [this, load](const QString& index) {
        if (!view_ || loads_ != load) return;
        // The page of pictures, written here with no script, reads them from
        // its folder; no other page reads local files.
        page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        page_->load(QUrl::fromLocalFile(index));
    });
}

void BrowserEngine::loadHtml(const std::string& html, const std::optional<std::string>& baseUrl) {
    if (!view_) return;
    startOwnLoad();
    const QString text = QString::fromStdString(html);
    const QUrl base = baseUrl ? QUrl(QString::fromStdString(*baseUrl)) : QUrl();
    htmlBase_ = base;
    later([page = QPointer<BrowserPage>(page_), text, base] {
        if (page) page->setHtml(text, base);
    });
}

void BrowserEngine::startOwnLoad() {
    drawing_.reset();
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    ownLoad_ = true;
    document_ = false;
    htmlBase_ = QUrl();
    loaded_ = false;
    ++loads_;
    current_ = QUrl();
    if (host_) host_->update(); // placed at the next paint
}

void BrowserEngine::stop() {
    if (!view_ || deciding_) return; // while deciding, the web view ends the load it replaces: the page goes on
    ownLoad_ = false;
    current_ = QUrl();
    page_->triggerAction(QWebEnginePage::Stop);
}

void BrowserEngine::evaluateScript(const std::string& script) {
    if (!view_) return;
    const QString text = QString::fromStdString(script);
    if (loaded_) {
        page_->runJavaScript(text);
        return;
    }
    // Before the page is there: it runs as soon as the page's document is
    // ready, before the page's load event (which it may still hook), and
    // counts itself; one that missed the document runs once the page has
    // loaded.
    scripts_.push_back(text);
    QWebEngineScript pending;
    pending.setName(kPendingScript);
    pending.setInjectionPoint(QWebEngineScript::DocumentReady);
    pending.setWorldId(QWebEngineScript::MainWorld);
    pending.setRunsOnSubFrames(false);
    pending.setSourceCode(QStringLiteral("window.%1 = %2;\n").arg(kPendingRan).arg(scripts_.size()) + text);
    page_->scripts().insert(pending);
}

void BrowserEngine::dropPendingScripts() {
    scripts_.clear();
    for (const QWebEngineScript& pending : page_->scripts().find(kPendingScript)) page_->scripts().remove(pending);
}

bool BrowserEngine::decide(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
    // The app's own addresses are read by the web view's delegate from the
    // page, never from a frame inside it, and never loaded.
    if (AppSchemes::isAppScheme(url.scheme()) && !isMainFrame) return false;
    // Another app's address is never the engine's to open (it would hand it
    // to the desktop as it is): the web view decides on the page's, and the
    // app's opener and its check take a frame's. The engine opens nothing.
    const bool outside = !ui::WebView::loadsScheme(url.scheme().toLower().toStdString());
    if (!isMainFrame) { // a frame inside the page loads its own
        noteFrame(url);
        if (outside) ui::Application::shared().openURL(url.toString(QUrl::FullyEncoded).toStdString());
        return !outside;
    }
    if (ownLoad_ && type == QWebEnginePage::NavigationTypeTyped) {
        ownLoad_ = false;
        // HTML text given with a base ends as a load of the base.
        current_ = htmlBase_.isEmpty() || url.scheme() != QLatin1String("data") ? url : htmlBase_;
        committed_ = false;
        loadForeignFrame_ = false;
        return true;
    }
    const auto webView = webView_.lock(); // it owns this engine: both stay while it decides
    if (!webView) return false;
    // A redirect before the load under way shows its page is that load's
    // (a server's answer, or a script of the page that started it); once
    // the page shows, a navigation is the page's own.
    const bool redirect = type == QWebEnginePage::NavigationTypeRedirect && !current_.isEmpty() && !committed_;
    const auto load = loads_;
    deciding_ = url.toString(QUrl::FullyEncoded).toStdString();
    // A frame of another site in the page may be the one that navigates it.
    const auto starter = foreignFrame_ ? ui::WebView::Starter::notKnown : ui::WebView::Starter::pageShown;
    const bool started = redirect ? webView->pageWillRedirect({*deciding_})
                                  : webView->pageWillNavigate({*deciding_}, kitType(type), starter);
    deciding_.reset();
    if (started) {
        drawing_.reset();
        page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        current_ = url;
        if (!redirect) {
            committed_ = false;
            loadForeignFrame_ = false;
            loaded_ = false;
            ++loads_;
        }
    } else if (redirect && loads_ == load) {
        // The web view ended the load (and started no other while it
        // decided): whatever the page still tells of it is past.
        dropPendingScripts();
        current_ = QUrl();
        ++loads_;
    }
    return started;
}

bool BrowserEngine::ofLoadPage(const QUrl& url) const {
    if (url == current_) return true;
    // The load's page that changed its own address in place: one of its
    // site, once it shows, or before when the page shown is of another
    // site (which cannot take an address of this one).
    return sameOrigin(url, current_) && (committed_ || !sameOrigin(url, shownUrl_));
}

void BrowserEngine::urlChanged(const QUrl& url) {
    if (current_.isEmpty() || committed_) return;
    // The page shown that changes its own address in place stays the page
    // shown.
    if (ofLoadPage(url)) committed();
}

void BrowserEngine::committed() {
    committed_ = true;
    shownUrl_ = current_;
    foreignFrame_ = loadForeignFrame_;
    loadForeignFrame_ = false;
    if (const auto webView = webView_.lock()) webView->pageDidCommit();
}

void BrowserEngine::noteFrame(const QUrl& url) {
    // A frame's content of no origin of its own (data, about, blob) is
    // written by the page or the frame that made it.
    if (!hasOrigin(url)) return;
    // The frame is in the page shown or, when the load's page has shown
    // and its address is not told yet, in that one: it counts for each of
    // them whose site it is not.
    if (!sameOrigin(url, shownUrl_)) foreignFrame_ = true;
    if (!current_.isEmpty() && !committed_ && !sameOrigin(url, current_)) loadForeignFrame_ = true;
}

void BrowserEngine::loadingChanged(const QWebEngineLoadingInfo& info) {
    if (current_.isEmpty()) return; // no load the web view waits for
    // A load the engine stops by itself (one that turns into a download)
    // ends as cancelled.
    const bool stopped = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus;
    const bool failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                        info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain;
    if (!ofLoadPage(info.url())) {
        // The page's navigation elsewhere was refused or went nowhere (an
        // outcome read, another app's address), and the engine tells the end
        // of the load under way under that address: once the page loads
        // nothing more, the load has ended, as cancelled.
        if (!(stopped || failed) || page_->isLoading()) return;
        current_ = QUrl();
        dropPendingScripts();
        if (const auto webView = webView_.lock()) webView->pageDidFail({ui::WebError::cancelled, "stopped"});
        return;
    }
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus && !failed && !stopped) return;
    if (!failed && !stopped && !committed_) committed(); // a page loaded has shown
    current_ = QUrl();
    const auto webView = webView_.lock();
    if (failed || stopped) {
        dropPendingScripts();
        if (webView) webView->pageDidFail(stopped ? ui::WebError{ui::WebError::cancelled, "stopped"} : kitError(info));
        return;
    }
    // The scripts that missed the document run now, then the page's height
    // is taken; a load started meanwhile leaves both to its own end.
    std::weak_ptr<ui::WebView> weak = webView_;
    const auto load = loads_;
    page_->runJavaScript(QStringLiteral("window.%1 || 0").arg(kPendingRan), [weak, load](const QVariant& ran) {
        const auto webView = weak.lock();
        BrowserEngine* engine = webView ? of(*webView) : nullptr;
        if (!engine || engine->loads_ != load) return;
        engine->loaded_ = true;
        const QStringList missed = engine->scripts_.mid(std::max(0, ran.toInt()));
        engine->dropPendingScripts();
        for (const QString& script : missed) engine->page_->runJavaScript(script);
        engine->page_->runJavaScript(QStringLiteral("document.documentElement.scrollHeight"),
                                     [weak, load](const QVariant& height) {
                                         const auto webView = weak.lock();
                                         BrowserEngine* engine = webView ? of(*webView) : nullptr;
                                         if (engine && engine->loads_ == load) webView->pageDidFinish(height.toDouble());
                                     });
    });
}

void BrowserEngine::certificateError(const QWebEngineCertificateError& error) {
    QWebEngineCertificateError answer = error;
    const QUrl url = error.url();
    const QList<QSslCertificate> chain = error.certificateChain();
    const bool onSite = url.scheme() == QLatin1String("https") && url.host().toStdString() == site_.host &&
                        url.port(443) == site_.port;
    const QList<QSslCertificate> pinned =
        QSslCertificate::fromData(QByteArray::fromStdString(site_.trust.anchorsPem()), QSsl::Pem);
    if (onSite && !chain.isEmpty() && pinned.contains(chain.first())) answer.acceptCertificate();
    else answer.rejectCertificate();
}

void BrowserEngine::place(double scale) {
    if (!view_) return;
    const auto webView = webView_.lock();
    const ui::Window* window = webView ? webView->window() : nullptr;
    const ui::Rect place = window ? ui::ShownViews::onScreen(*webView) : ui::Rect{};
    const bool onScreen = window && windowShown(*window) && !hiddenOrClear(*webView) && place.size.width > 0 &&
                          place.size.height > 0 && place.intersects(ui::Screen::main().bounds());
    const QRect geometry(static_cast<int>(std::lround(place.origin.x * scale)),
                         static_cast<int>(std::lround(place.origin.y * scale)),
                         static_cast<int>(std::lround(place.size.width * scale)),
                         static_cast<int>(std::lround(place.size.height * scale)));
    const QRegion shown = onScreen ? yielded(*webView, place, geometry, scale) : QRegion();
    if (shown.isEmpty()) {
        view_->hide();
        return;
    }
    if (view_->geometry() != geometry) view_->setGeometry(geometry);
    if (!qFuzzyCompare(view_->zoomFactor(), scale)) view_->setZoomFactor(scale);
    shown_ = shown;
    // The page draws in a widget of its own inside the view (its focus
    // proxy, made with the page's first document): both yield.
    const bool whole = shown == QRegion(QRect(QPoint(), geometry.size()));
    for (QWidget* widget : {static_cast<QWidget*>(view_), view_->focusProxy()}) {
        if (!widget || widget->mask() == (whole ? QRegion() : shown)) continue;
        if (whole) widget->clearMask();
        else widget->setMask(shown);
    }
    if (!view_->isVisible()) view_->show();
}

} // namespace desktop
