#pragma once

#include "BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointF>
#include <QRectF>
#include <QTest>
#include <QVariantMap>

#include <optional>
#include <string>

namespace desktop::testing {

// A person's input into a page, as a person gives it: only once the page
// shows and can take it, and only once. A page just shown may not take
// input yet (the engine drops it until the page has painted), and the test
// waits for that as a person waits for the page to appear: the view shown,
// the page painted, the element laid out in the page's view, and a pointer
// moved over it reached the page. A click the page did not take fails the
// test at once, saying so.
//
// The page counts what it takes, its frames of its own site included. A
// frame of another site tells the page through `frameInputReporter`, which
// such a frame's content holds.
namespace page_input {

// A frame of another site: tells the page that holds it of each pointer
// move and click it takes.
inline const std::string frameInputReporter =
    "<script>for (const kind of ['mousemove', 'click']) addEventListener(kind, () => "
    "parent.postMessage('qv-input:' + kind, '*'), true);</script>";

// What the page has taken, and where the element is, in the page's view.
struct State {
    bool fresh = false;   // a document the counts were not kept in before
    bool painted = false; // the page has drawn a frame since it was shown
    int moves = 0;
    int clicks = 0;
    bool found = false;
    QRectF element;
    QSizeF viewport;
};

inline std::optional<State> state(BrowserEngine& engine, const std::string& id) {
    const QString script = QStringLiteral(R"((() => {
  let s = window.__qvInput, fresh = false;
  if (!s) {
    fresh = true;
    s = window.__qvInput = {moves: 0, clicks: 0, painted: false};
    addEventListener('mousemove', () => s.moves++, true);
    addEventListener('click', () => s.clicks++, true);
    // A page hidden paints again once shown.
    document.addEventListener('visibilitychange', () => { if (document.hidden) s.painted = false; });
    addEventListener('message', e => {
      if (e.data === 'qv-input:mousemove') s.moves++;
      else if (e.data === 'qv-input:click') s.clicks++;
    });
  }
  // Two animation frames: the first one has been drawn (none runs while the
  // page is hidden).
  if (!s.painted && !s.waiting && document.visibilityState === 'visible') {
    s.waiting = true;
    requestAnimationFrame(() => requestAnimationFrame(() => { s.painted = true; s.waiting = false; }));
  }
  for (const frame of document.querySelectorAll('iframe')) {
    try {
      const d = frame.contentDocument;
      if (d && !d.__qvInput) {
        d.__qvInput = true;
        d.addEventListener('mousemove', () => s.moves++, true);
        d.addEventListener('click', () => s.clicks++, true);
      }
    } catch (e) {}
  }
  const e = %1 ? document.getElementById(%1) : document.documentElement;
  const r = e ? e.getBoundingClientRect() : null;
  return {fresh, painted: s.painted, moves: s.moves, clicks: s.clicks, found: !!e,
          x: r ? r.x : 0, y: r ? r.y : 0, w: r ? r.width : 0, h: r ? r.height : 0,
          vw: innerWidth, vh: innerHeight};
})())")
                               .arg(QStringLiteral("'%1'").arg(QString::fromStdString(id)));
    const QVariant value = pageValue(engine, script);
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap m = value.toMap();
    State s;
    s.fresh = m.value("fresh").toBool();
    s.painted = m.value("painted").toBool();
    s.moves = m.value("moves").toInt();
    s.clicks = m.value("clicks").toInt();
    s.found = m.value("found").toBool();
    s.element = QRectF(m.value("x").toDouble(), m.value("y").toDouble(), m.value("w").toDouble(), m.value("h").toDouble());
    s.viewport = QSizeF(m.value("vw").toDouble(), m.value("vh").toDouble());
    return s;
}

// Moves the pointer to the point (the view's pixels) of the page's widget,
// without a button, as a mouse does.
inline void movePointer(QWidget& widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// Waits until the page can take a person's input at `at` (the element's
// own points from its top left corner; the middle of its part in the view
// when none; the element of the id, or the whole page for none); answers
// that point in the page's widget, or fails the test saying what did not
// come.
inline std::optional<QPoint> awaitInput(BrowserEngine& engine, const std::string& id,
                                        std::optional<QPointF> at = std::nullopt, int boundMs = 60000) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto left = [&] { return std::max<qint64>(0, boundMs - elapsed.elapsed()); };
    if (!pumpUntil([&] { return engine.view()->isVisible() && engine.view()->focusProxy(); }, static_cast<int>(left()))) {
        ADD_FAILURE() << "the page is not on screen";
        return std::nullopt;
    }
    std::optional<State> s;
    std::optional<int> movesBefore;
    int probe = 0;
    for (;;) {
        s = state(engine, id);
        if (!s) {
            ADD_FAILURE() << "the page does not answer";
            return std::nullopt;
        }
        if (!s->found) {
            ADD_FAILURE() << "no element '" << id << "' in the page";
            return std::nullopt;
        }
        if (s->fresh) movesBefore.reset(); // another document: its own counts
        // By default the middle of the part of the element in the view.
        const QRectF shown = s->element.intersected(QRectF(QPointF(), s->viewport));
        const QPointF point = at ? s->element.topLeft() + *at : shown.center();
        const bool laidOut = s->painted && !s->element.isEmpty() && point.x() >= 0 && point.y() >= 0 &&
                             point.x() < s->viewport.width() && point.y() < s->viewport.height();
        const double zoom = engine.view()->zoomFactor();
        const QPoint pixel(static_cast<int>(point.x() * zoom), static_cast<int>(point.y() * zoom));
        if (laidOut && movesBefore && s->moves > *movesBefore) return pixel;
        if (elapsed.elapsed() > boundMs) {
            if (!s->painted) ADD_FAILURE() << "the page never painted";
            else if (!laidOut) ADD_FAILURE() << "the element '" << id << "' is not in the page's view";
            else ADD_FAILURE() << "the page takes no pointer over '" << id << "'";
            return std::nullopt;
        }
        if (laidOut) {
            // A pointer over the element, a pixel aside every other time: a
            // move to where the pointer already is tells the page nothing.
            if (!movesBefore) movesBefore = s->moves;
            // The widget of the page shown now: another page's comes with it.
            if (QWidget* widget = engine.view()->focusProxy()) movePointer(*widget, pixel + QPoint(probe++ % 2, 0));
        }
        pumpUntil([] { return false; }, 50);
    }
}

} // namespace page_input

// A person's click on the element of this id (at `at`, its own points from
// its top left corner; its middle when none), once the page can take it.
// False, with a failure saying why, when the page could not take it or did
// not take the click: the click is made once.
inline bool clickElement(BrowserEngine& engine, const std::string& id, std::optional<QPointF> at = std::nullopt) {
    const auto point = page_input::awaitInput(engine, id, at);
    if (!point) return false;
    const auto before = page_input::state(engine, id);
    QWidget* widget = engine.view()->focusProxy();
    if (!before || !widget) {
        ADD_FAILURE() << "the page went before the click on '" << id << "'";
        return false;
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, *point);
    // Taken: the page counted it, or the page it led to has replaced it (or
    // is replacing it: a script sent to a document that goes has no answer).
    // The engine tells the page's input and a script's answer on two ways,
    // so the count may come a little after the click.
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const auto now = page_input::state(engine, id);
        if (!now || now->fresh || now->clicks > before->clicks) return true;
        if (elapsed.elapsed() > 10000) break;
        pumpUntil([] { return false; }, 20);
    }
    ADD_FAILURE() << "the page did not take the click on '" << id << "'";
    return false;
}

} // namespace desktop::testing
