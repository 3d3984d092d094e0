#include "app/desktop/DesktopWindow.h"

#include "app/desktop/PainterCanvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace desktop {

DesktopWindow::DesktopWindow(double scale) : scale_(scale > 0 ? scale : 1.0) {
    const ui::Size size = ui::Screen::main().bounds().size;
    setFixedSize(static_cast<int>(std::lround(size.width * scale_)), static_cast<int>(std::lround(size.height * scale_)));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    animationTimer_.setSingleShot(true);
    animationTimer_.setTimerType(Qt::PreciseTimer);
    connect(&animationTimer_, &QTimer::timeout, this, [this] {
        ++animationTicks_;
        update();
    });
    loop_.setAfterTurn([this] { schedulePaint(); });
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
    ++frames_;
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
    return image;
}

ui::Point DesktopWindow::toScreen(QPointF position) const { return {position.x() / scale_, position.y() / scale_}; }

void DesktopWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const ui::Point p = toScreen(event->position());
    auto window = ui::Application::shared().windowForTouch(p);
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
    auto window = touchWindow_.lock();
    touchWindow_.reset();
    if (window) window->touchUp(window->convertFromScreen(toScreen(event->position())));
    afterInput();
}

void DesktopWindow::afterInput() {
    // Work the input posted runs in the loop's next turn (already queued);
    // what it changed directly is painted now.
    schedulePaint();
}

} // namespace desktop
