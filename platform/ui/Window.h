#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

class ViewController;

// The root of a view tree on the screen. Windows start hidden; showing one
// registers it with the application, which orders the visible windows by
// level and keeps the key window (the one that takes typing). A window
// also dispatches the touches of one finger: to its recognisers and to the
// view that the touch began on.
class Window : public View {
public:
    static constexpr double levelNormal = 0;
    static constexpr double levelStatusBar = 1000;
    static constexpr double levelAlert = 2000;

    // The whole screen.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }
    void setHidden(bool hidden) override;
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

    std::shared_ptr<Responder> nextResponder() const override;
    void didAddSubview(View* subview) override;
    // Nothing of the window is hit where the keyboard shows over it.
    std::shared_ptr<View> hitTest(Point point) override;

    // The controller whose view fills the window; the window owns it. The
    // root appears while the window is visible.
    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Between the screen's coordinates and the window's (its frame's place
    // on the screen and its bounds' origin applied).
    Point convertFromScreen(Point point) const;
    Point convertToScreen(Point point) const;

    // The change signal. Any change to what the window shows marks it dirty
    // (with the region in window coordinates); painting it through the
    // Compositor clears the mark. A renderer repaints when needsPaint()
    // holds: something changed, or something was still animating when it
    // last painted.
    bool isDirty() const { return dirty_; }
    Rect dirtyRect() const { return dirtyRect_; }
    void addDirtyRect(const Rect& rect);
    bool needsPaint() const { return dirty_ || animatingAtLastPaint_; }
    // Called by the compositor once the window is painted.
    void didPaint(bool stillAnimating);

    // One finger, in window coordinates. A new touchDown cancels a touch
    // still going on.
    void touchDown(Point point);
    void touchMove(Point point);
    void touchUp(Point point);
    void touchCancel();
    bool isTracking() const { return touch_ != nullptr; }

private:
    void afterRecognizers();
    void endTouch();

    std::shared_ptr<ViewController> rootViewController_;
    double level_ = levelNormal;
    std::shared_ptr<Touch> touch_;
    bool viewGetsTouches_ = false;
    bool dirty_ = true;
    Rect dirtyRect_;
    bool animatingAtLastPaint_ = false;
};

} // namespace ui
