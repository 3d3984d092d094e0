#include "app/desktop/WindowPicture.h"

#include "app/desktop/BrowserEngine.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/LookCheck.h"
#include "platform/base/RunLoop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace desktop {

namespace {

constexpr qint64 kLongestWaitMs = 8000;
// A page that has loaded is drawn by the engine a little later.
constexpr qint64 kDrawnAfterMs = 250;
// How long one look at the pages waits for Qt's events.
constexpr int kPageEventsWaitMs = 20;

// Handles Qt's events as they come for that long, sleeping between them
// (processEvents() would return at once with none pending).
void waitForPageEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Whether every document shown has drawn its pages: their pictures take
// the engine longer than a page of text, more so on a busy machine.
bool documentsDrawn(DesktopWindow& window) {
    const auto documents = BrowserEngine::shownDocuments();
    if (documents.empty()) return true;
    const QImage frame = window.renderFrame(1.0);
    return std::all_of(documents.begin(), documents.end(),
                       [&](const ui::Rect& place) { return LookCheck::inked(frame, 1.0, place); });
}

} // namespace

void WindowPicture::settlePages(DesktopWindow& window) {
    if (!window.isVisible()) {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    base::RunLoop::main().runUntilIdle();
    BrowserEngine::placeAll(window.scale()); // the pages over the web views on screen
    if (!BrowserEngine::pageShown()) return;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 loadedAt = -1;
    while (elapsed.elapsed() < kLongestWaitMs) {
        waitForPageEvents(kPageEventsWaitMs);
        base::RunLoop::main().runUntilIdle();
        BrowserEngine::placeAll(window.scale());
        if (BrowserEngine::shownPageLoading()) {
            loadedAt = -1;
            continue;
        }
        if (loadedAt < 0) loadedAt = elapsed.elapsed();
        if (elapsed.elapsed() - loadedAt >= kDrawnAfterMs && documentsDrawn(window)) break;
    }
}

QImage WindowPicture::take(DesktopWindow& window, double pixelRatio) {
    settlePages(window);
    return window.renderFrame(pixelRatio);
}

bool WindowPicture::write(DesktopWindow& window, double pixelRatio, const std::string& path, std::string& error) {
    if (!take(window, pixelRatio).save(QString::fromStdString(path), "PNG")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace desktop
