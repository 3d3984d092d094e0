#pragma once

#include "app/desktop/PinnedSite.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WebEngine.h"

#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QPainter;
class QTemporaryDir;
class QWidget;

namespace ui {
class WebView;
}

namespace desktop {

class BrowserPage;
class DocumentDrawing;

// A kit web view's pages in Qt's browser engine, in a widget laid over the
// web view's place in the window. Every navigation of the page (a link, a
// redirect, a script, a refresh, back and forward) is first put to the web
// view, that is to its delegate, and a refused one is never loaded; the
// loads that the web view itself asks for were put to the delegate already.
// A redirect of the load under way, before its page shows, is told as that
// load's redirect (it goes on within its bound); the page's showing is told
// as the load's commit, so that the page's own navigations are known as
// sent by it; the page shown that changes its own address in place (the
// history's pushState or replaceState, a new hash) is no such commit, and
// the load's page that does ends as the load. The engine cannot tell the
// page's navigations from those that a frame inside it starts of the page:
// while the page shown holds (or held) a frame of another site, its
// navigations are told as started by one not known. The app's own scheme
// (AppSchemes) reaches the web view by every way a page navigates, and is
// never loaded. An address of
// another app (a link to "tel:", "mailto:", "smb:") goes to the app's own
// opener and its check, the page's through the web view, a frame's
// directly: the engine never opens one itself. The page's
// server certificate is accepted only when the page is on the pinned site
// and the certificate is the site's pinned one.
class BrowserEngine : public ui::WebEngine {
public:
    // Makes an engine, with its widget in `host`, for every web view.
    static void install(QWidget* host, PinnedSite site);
    static void uninstall();
    // Lays every engine's widget over its web view (window points times
    // `scale`), or hides it when the web view or a view it is in is hidden
    // or transparent, or when it is not on screen. The widget yields the
    // places where the kit paints its overlays over the web view (the
    // keyboard, a toast, a HUD, an alert's or a sheet's panel), which it
    // would hide; the rest of the page stays shown.
    static void placeAll(double scale);
    // Draws every page shown (placed by placeAll) into the painter, which
    // paints in window points; `scale` is the window's, as for placeAll.
    static void drawShown(QPainter& painter, double scale);
    // Whether a page is shown, and whether one shown has not finished
    // loading yet.
    static bool pageShown();
    static bool shownPageLoading();
    // The places on screen (points) of the shown pages that are documents.
    static std::vector<ui::Rect> shownDocuments();
    // A session's end: every engine's page goes (with what it holds of the
    // user) for a fresh one on the next session's profile, and a load under
    // way ends as cancelled.
    static void endSession();
    // The engine of this web view, when it has one from here.
    static BrowserEngine* of(const ui::WebView& webView);

    BrowserEngine(ui::WebView& webView, QWidget* host, PinnedSite site);
    ~BrowserEngine() override;

    void load(const ui::UrlRequest& request) override;
    void loadHtml(const std::string& html, const std::optional<std::string>& baseUrl) override;
    void stop() override;
    // Runs now when the page has loaded; given before, it runs when the
    // page's document is ready, before the page's load event (or, when it
    // missed that, once the page has loaded).
    void evaluateScript(const std::string& script) override;

    QWebEngineView* view() const { return view_; }
    BrowserPage* page() const { return page_; }

private:
    // Takes page_ as the view's page, its navigations put to the web view.
    void takePage();
    // The page tells nothing more and stops; it goes with the view, or later.
    void dropPage(BrowserPage* page);
    bool decide(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    // Whether the address is the page of the load under way (its own, or
    // one it took in place).
    bool ofLoadPage(const QUrl& url) const;
    // The page's address changed: the load's page shows, unless the page
    // shown changed its own address in place.
    void urlChanged(const QUrl& url);
    // The page of the load under way shows.
    void committed();
    // A frame's navigation, in the page shown or in the page of the load.
    void noteFrame(const QUrl& url);
    void certificateError(const QWebEngineCertificateError& error);
    void startOwnLoad();
    // A local file that is not one of the app's own pages: a document, its
    // pages drawn as pictures and shown as a page, or the unreadable text.
    void showDocument(const QString& path);
    void dropPendingScripts();
    // Runs the work now, or once Qt's loop is back while a decision is made.
    void later(std::function<void()> work);
    void place(double scale);

    std::weak_ptr<ui::WebView> webView_;
    PinnedSite site_;
    QPointer<QWidget> host_;
    QPointer<QWebEngineView> view_;
    BrowserPage* page_ = nullptr;
    // A load of the web view's own, not yet under way in the page.
    bool ownLoad_ = false;
    // The navigation being put to the web view: its own load of this
    // address (and the stop before it) is the page going on.
    std::optional<std::string> deciding_;
    // The page's current navigation, the one whose end the web view hears.
    QUrl current_;
    // Whether that navigation's page shows yet.
    bool committed_ = false;
    // The address of the page shown when it showed, and whether it holds a
    // frame of another site; the same of the load's page, until it shows.
    QUrl shownUrl_;
    bool foreignFrame_ = false;
    bool loadForeignFrame_ = false;
    // The base of the HTML text of the web view's own load, if it has one.
    QUrl htmlBase_;
    bool loaded_ = false;
    // Whether the page shows a document, and the folder of its pictures.
    bool document_ = false;
    std::shared_ptr<QTemporaryDir> documentFolder_;
    std::unique_ptr<DocumentDrawing> drawing_;
    // The part of the widget that shows, in its own pixels.
    QRegion shown_;
    // Counts the loads started, so that a load's late answers are known.
    std::uint64_t loads_ = 0;
    // The scripts given before the page was there, in order.
    QStringList scripts_;
};

} // namespace desktop
