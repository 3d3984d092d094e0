#pragma once

#include "DesktopWindowFixture.h"

#include "app/desktop/BrowserEngine.h"
#include "app/desktop/BrowserPage.h"
#include "platform/base/RunLoop.h"

#include <QTest>
#include <QVariant>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <string>

namespace desktop::testing {

// Runs Qt's loop and the kit's main queue until `done` holds; the browser
// engine's pages and the simulator's replies take real time.
inline bool pumpUntil(const std::function<bool()>& done, int boundMs = 60000) {
    return runQtUntil(
        [&] {
            base::RunLoop::main().runUntilIdle();
            return done();
        },
        boundMs);
}

// The value of a script run in the engine's page (invalid when it did not
// answer).
inline QVariant pageValue(BrowserEngine& engine, const QString& script) {
    std::optional<QVariant> value;
    engine.page()->runJavaScript(script, [&](const QVariant& v) { value = v; });
    if (!pumpUntil([&] { return value.has_value(); })) return {};
    return *value;
}

// A person's click (a user gesture) on the element of this id, in the page.
inline bool clickElement(BrowserEngine& engine, const std::string& id) {
    const QVariant centre = pageValue(
        engine, QString::fromStdString("(() => { const r = document.getElementById('" + id +
                                       "').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()"));
    const QVariantList xy = centre.toList();
    QWidget* target = engine.view()->focusProxy();
    if (xy.size() != 2 || !target) return false;
    const double zoom = engine.view()->zoomFactor();
    QTest::mouseClick(target, Qt::LeftButton, {},
                      QPoint(static_cast<int>(xy[0].toDouble() * zoom), static_cast<int>(xy[1].toDouble() * zoom)));
    return true;
}

} // namespace desktop::testing
