#include "app/desktop/DesktopWindow.h"

#include "app/BackKey.h"
#include "app/desktop/AppLifeCycle.h"
#include "app/desktop/BrowserEngine.h"
#include "app/desktop/PainterCanvas.h"
#include "app/desktop/PickerKeys.h"
#include "app/desktop/TextInput.h"
#include "app/desktop/WheelScroll.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWidget>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace desktop {

DesktopWindow::DesktopWindow(double scale) : scale_(scale > 0 ? scale : 1.0) {
    const ui::Size size = ui::Screen::main().bounds().size;
    setFixedSize(static_cast<int>(std::lround(size.width * scale_)), static_cast<int>(std::lround(size.height * scale_)));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The browser engine's pages draw in widgets of Qt Quick's, which need
    // their window's surface to be of their kind: a window made without it
    // is made again when its first page comes, and comes back where it
    // first opened, not where the person put it. A hidden widget of that
    // kind has the window made with that surface from the start.
    (new QQuickWidget(this))->hide();
    animationTimer_.setSingleShot(true);
    animationTimer_.setTimerType(Qt::PreciseTimer);
    connect(&animationTimer_, &QTimer::timeout, this, [this] {
        ++animationTicks_;
        update();
    });
    loop_.setAfterTurn([this] {
        followEditing();
        schedulePaint();
    });
    TextInput::pullClipboard();
    QCoreApplication::instance()->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [] { TextInput::pullClipboard(); });
}

void DesktopWindow::schedulePaint() {
    if (ui::Compositor::needsPaint()) update();
}

bool DesktopWindow::paintInto(QPainter& painter) {
    painter.fillRect(QRectF(0, 0, ui::Screen::main().bounds().size.width, ui::Screen::main().bounds().size.height),
                     Qt::black);
    PainterCanvas canvas(painter);
    return ui::Compositor::paintScreen(canvas);
}

void DesktopWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(scale_, scale_);
    const bool animating = paintInto(painter);
    BrowserEngine::placeAll(scale_); // the pages over the web views just painted
    ++frames_;
    if (framePainted_) {
        const auto framePainted = framePainted_; // it may replace itself
        framePainted();
    }
    if (animating && !animationTimer_.isActive()) {
        const double rate = screen() && screen()->refreshRate() > 1 ? screen()->refreshRate() : 60.0;
        animationTimer_.start(std::max(1, static_cast<int>(std::floor(1000.0 / rate))));
    }
}

QImage DesktopWindow::renderFrame(double pixelRatio) {
    const ui::Size size = ui::Screen::main().bounds().size;
    QImage image(static_cast<int>(std::lround(size.width * pixelRatio)),
                 static_cast<int>(std::lround(size.height * pixelRatio)), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.scale(pixelRatio, pixelRatio);
    paintInto(painter);
    BrowserEngine::placeAll(scale_);
    BrowserEngine::drawShown(painter, scale_);
    return image;
}

ui::Point DesktopWindow::toScreen(QPointF position) const { return {position.x() / scale_, position.y() / scale_}; }

void DesktopWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const ui::Point p = toScreen(event->position());
    touchOnKeyboard_ = ui::Keyboard::shared().touchDown(p);
    auto window = touchOnKeyboard_ ? nullptr : ui::Application::shared().windowForTouch(p);
    touchWindow_ = window;
    if (window) window->touchDown(window->convertFromScreen(p));
    afterInput();
}

void DesktopWindow::mouseMoveEvent(QMouseEvent* event) {
    auto window = touchWindow_.lock();
    if (!window || !(event->buttons() & Qt::LeftButton)) return;
    window->touchMove(window->convertFromScreen(toScreen(event->position())));
    afterInput();
}

void DesktopWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (touchOnKeyboard_) {
        touchOnKeyboard_ = false;
        ui::Keyboard::shared().touchUp(toScreen(event->position()));
        afterInput();
        return;
    }
    auto window = touchWindow_.lock();
    touchWindow_.reset();
    if (window) window->touchUp(window->convertFromScreen(toScreen(event->position())));
    afterInput();
}

void DesktopWindow::wheelEvent(QWheelEvent* event) {
    // A scroll view moves by points: a notch of the wheel is three lines of
    // about 16 points; a touchpad reports pixels. A picker turns by the
    // wheel's angle.
    const QPoint pixels = event->pixelDelta();
    const QPointF delta = !pixels.isNull() ? QPointF(pixels) / scale_ : QPointF(event->angleDelta()) / 120.0 * 48.0;
    const ui::Point at = toScreen(event->position());
    if (PickerKeys::wheel(at, -event->angleDelta().y()) || WheelScroll::scroll(at, {-delta.x(), -delta.y()}))
        afterInput();
    event->accept();
}

void DesktopWindow::keyPressEvent(QKeyEvent* event) {
    bool handled = event->key() == Qt::Key_Escape ? BackKey::press() : TextInput::key(*event);
    if (!handled && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        handled = PickerKeys::step(event->key() == Qt::Key_Up ? -1 : 1);
    if (!handled) {
        QWidget::keyPressEvent(event);
        return;
    }
    TextInput::pushClipboard();
    afterInput();
}

bool DesktopWindow::focusNextPrevChild(bool) { return false; } // Tab is a key like any other

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event) {
    // A web page takes every key it is given: Escape is taken from it first.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == this || !isAncestorOf(widget) || !BackKey::press()) return false;
    afterInput();
    return true;
}

void DesktopWindow::inputMethodEvent(QInputMethodEvent* event) {
    if (!resettingInput_) TextInput::inputMethod(*event);
    event->accept();
    afterInput();
}

QVariant DesktopWindow::inputMethodQuery(Qt::InputMethodQuery query) const { return TextInput::query(query, scale_); }

void DesktopWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange) {
        AppLifeCycle::follow(isMinimized(), isActiveWindow());
        afterInput();
    }
    QWidget::changeEvent(event);
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

void DesktopWindow::followEditing() {
    auto field = TextInput::editingField();
    const QVariant caret = field ? TextInput::query(Qt::ImCursorRectangle, scale_) : QVariant();
    if (field == editing_.lock() && caret == caret_) return;
    const bool fieldChanged = field != editing_.lock();
    editing_ = field;
    caret_ = caret;
    const bool enabled = TextInput::query(Qt::ImEnabled, scale_).toBool();
    setAttribute(Qt::WA_InputMethodEnabled, enabled);
    if (fieldChanged) {
        // A pre-edit belongs to the field it was typed in (which committed
        // it when its editing ended): what the input method commits while
        // it resets is not for the new field.
        resettingInput_ = true;
        QGuiApplication::inputMethod()->reset();
        resettingInput_ = false;
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints | Qt::ImQueryAll);
    } else {
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

void DesktopWindow::afterInput() {
    // Work the input posted runs in the loop's next turn (already queued);
    // what it changed directly is painted now.
    followEditing();
    schedulePaint();
}

} // namespace desktop
