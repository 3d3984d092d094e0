#pragma once

#include "DesktopWindowFixture.h"

#include "app/desktop/BrowserEngine.h"
#include "app/desktop/BrowserPage.h"
#include "platform/base/RunLoop.h"

#include <QVariant>
#include <QWebEngineView>

#include <functional>
#include <memory>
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
    // Kept by the answer too: one that comes after the bound finds it.
    auto value = std::make_shared<std::optional<QVariant>>();
    engine.page()->runJavaScript(script, [value](const QVariant& v) { *value = v; });
    if (!pumpUntil([&] { return value->has_value(); })) return {};
    return **value;
}

} // namespace desktop::testing
