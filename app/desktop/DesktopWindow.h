#pragma once

#include "app/desktop/MainLoopDriver.h"
#include "platform/ui/Geometry.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

namespace ui {
class TextField;
class Window;
} // namespace ui

namespace desktop {

// The phone's screen on the desktop: a window of the kit's screen size
// (times `scale`) that the kit's paint walk paints. It repaints when the
// kit's change signal marks a window dirty, and at the display's rate while
// an animation is in flight; mouse, wheel and keys go to the kit as touches,
// scrolling and typing; focus and minimising drive the application's life
// cycle. It owns the driver of the kit's main run loop. Closing it ends the
// program: Qt's loop returns, whatever else (the browser engine's windows)
// is still open.
class DesktopWindow : public QWidget {
public:
    explicit DesktopWindow(double scale = 1.0);

    double scale() const { return scale_; }
    // The screen painted now into an image of `pixelRatio` device pixels
    // per point (screenshots, tests, the frame benchmark), with the web
    // pages shown as they were last drawn.
    QImage renderFrame(double pixelRatio);
    // Asks for a repaint when the kit has something new to show.
    void schedulePaint();

    // Runs after every frame painted on screen.
    void setFramePainted(std::function<void()> framePainted) { framePainted_ = std::move(framePainted); }

    MainLoopDriver& loop() { return loop_; }
    std::size_t framesPainted() const { return frames_; }
    std::size_t animationTicks() const { return animationTicks_; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Escape goes back also while a web page has the keyboard focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Point toScreen(QPointF position) const;
    bool paintInto(QPainter& painter);
    void afterInput();
    // Tells the input method when the field being edited, or its caret, changed.
    void followEditing();

    double scale_;
    MainLoopDriver loop_;
    QTimer animationTimer_;
    std::weak_ptr<ui::Window> touchWindow_;
    bool touchOnKeyboard_ = false; // the pressed button went down on the keyboard
    std::weak_ptr<ui::TextField> editing_;
    QVariant caret_;
    bool resettingInput_ = false;
    std::function<void()> framePainted_;
    std::size_t frames_ = 0;
    std::size_t animationTicks_ = 0;
};

} // namespace desktop
