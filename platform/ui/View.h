#pragma once

#include "platform/base/Clock.h"
#include "platform/ui/AffineTransform.h"
#include "platform/ui/AnimationCurve.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/Responder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class Window;

struct AnimationOptions {
    // Let the animated views take touches while they animate.
    bool allowUserInteraction = false;
    AnimationCurve curve = AnimationCurve::easeInOut();
};

// What the screen shows of a view's animatable properties now: the model
// values, or where the animations in flight have them.
struct ViewPresentation {
    Point center;
    Rect bounds;
    AffineTransform transform;
    double alpha = 1;
    std::optional<Color> backgroundColor;
};

// A rectangle of the screen in a tree of views. Parents own their children:
// addSubview takes a shared owner of the child and removeFromSuperview hands
// it back. The geometry is the platform's: `center` (in the superview) and
// `bounds` (own coordinates) are stored, `frame` is derived through
// `transform`, which turns the view about its centre.
//
// Views always live in a std::shared_ptr (make them with std::make_shared);
// all of them belong to the main thread.
class View : public Responder {
public:
    View() : View(Rect{}) {}
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry.
    Rect frame() const;
    // The untransformed place: with a translation the centre and the size
    // follow it, with another transform only the centre moves.
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }
    // The colour of template images and of the view's accents: its own, else
    // its nearest ancestor's, else the platform's default.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    // Called on the view and on every descendant that takes its tint from it.
    virtual void tintColorDidChange() { setNeedsDisplay(); }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // The tree.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Both take the child from its old parent, if any; adding a view to
    // itself or to one of its own descendants is refused.
    void addSubview(std::shared_ptr<View> child);
    void insertSubview(std::shared_ptr<View> child, std::size_t index);
    void bringSubviewToFront(const View& child);
    void sendSubviewToBack(const View& child);
    // Detaches the view from its superview and returns the owner that the
    // superview held (null when it had none).
    virtual std::shared_ptr<View> removeFromSuperview();
    bool isDescendantOf(const View& ancestor) const;
    // This view or the first descendant (depth first, in order) with the tag.
    std::shared_ptr<View> viewWithTag(std::int64_t tag);
    // The window at the root of the tree, if the root is one.
    Window* window() const;
    std::shared_ptr<View> sharedSelf() const;

    // Hooks for subclasses, called around moves in the tree.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* /*subview*/) {}
    virtual void willRemoveSubview(View* /*subview*/) {}

    // Layout: setNeedsLayout asks for layoutSubviews on the next turn of the
    // main queue; layoutIfNeeded runs pending layouts of the subtree now.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual Size sizeThatFits(Size size) const { (void)size; return bounds_.size; }
    void sizeToFit();

    // Drawing: custom-drawn views override draw; setNeedsDisplay asks for a
    // redraw on the next turn of the main queue. contents() is the last
    // drawing, which a renderer paints and tests read.
    virtual void draw(Canvas& canvas, const Rect& rect) { (void)canvas; (void)rect; }
    // Drawn over the children (and under the border), in own coordinates.
    virtual void drawOverlay(Canvas& canvas, const Rect& rect) { (void)canvas; (void)rect; }
    // True while the drawing changes by itself with the clock (a spinner).
    virtual bool animatesContent() const { return false; }
    void setNeedsDisplay();
    void displayIfNeeded();
    bool needsDisplay() const { return needsDisplay_; }
    const Drawing& contents() const { return contents_; }

    // Coordinates. A null view stands for the root of this view's tree (the
    // window's coordinates when the view is in one).
    Point convertPointTo(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRectTo(const Rect& rect, const View* to) const;

    // The change signal: marks the part of the window under the rectangle
    // (own coordinates) as changed. Setters of what the walk paints call
    // these; custom views call setNeedsDisplay.
    void markDirty() { markDirty(bounds_); }
    void markDirty(const Rect& rect);

    // Touches. hitTest answers the deepest visible, interactive view under
    // the point (own coordinates), front to back; hidden views, views with
    // interaction switched off, nearly transparent views and views that
    // ignore touches while they animate are skipped with their subtrees.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const { return bounds_.contains(point); }
    // Whether this view takes touches at all (controls add their enabled flag).
    virtual bool acceptsTouches() const;

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // A view may veto a recogniser of its own or of an ancestor.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { (void)recognizer; return true; }

    // The chain: the view's controller when it has one, else its superview.
    std::shared_ptr<Responder> nextResponder() const override;
    // A view controller joins the chain through its view (held weakly).
    void setViewController(std::weak_ptr<Responder> controller) { viewController_ = std::move(controller); }
    std::shared_ptr<Responder> viewController() const { return viewController_.lock(); }

    // Resigns the first responder if it is this view or inside it; `force`
    // does not ask the responder's delegate.
    bool endEditing(bool force);

    // Animations run on the main queue's clock: the properties set inside
    // `animations` take their end values at once; `completion` runs (with
    // true) when delay + duration have passed. Unless the options allow it,
    // the animated views ignore touches until then.
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                        std::function<void(bool)> completion = {});
    // With a spring of the damping ratio (1: no overshoot) and initial velocity.
    static void animate(double duration, double delay, double damping, double velocity, AnimationOptions options,
                        std::function<void()> animations, std::function<void(bool)> completion = {});
    // True inside the `animations` of an animate() call: what is set now
    // animates with that call.
    static bool isInsideAnimationBlock();
    bool isAnimating() const { return runningAnimations_ > 0; }
    // The values the walk paints: the animations in flight read at the main
    // queue's clock.
    ViewPresentation presentation() const;
    // Whether a property or key-frame animation is still moving the view now.
    bool hasAnimationsInFlight() const;

private:
    void detachChild(View& child);
    void attachChild(std::shared_ptr<View> child, std::size_t index);
    void notifyWindowChange(Window* oldWindow, Window* newWindow);
    AffineTransform toSuperview() const;
    AffineTransform toRoot() const;
    enum class Animated : std::uint8_t { center, bounds, transform, alpha, backgroundColor };
    using Values = std::array<double, 6>;
    struct InFlight {
        Animated property;
        Values from;
        Values to;
        base::MonotonicTime start;
        double delay = 0;
        double duration = 0;
        AnimationCurve curve;
    };
    static Values valuesOf(const ViewPresentation& p, Animated property);
    static void applyValues(ViewPresentation& p, Animated property, const Values& values);
    // Before an animatable property changes: inside an animation block the
    // value shown now becomes where its animation starts.
    void willChange(Animated property);
    void didChangeGeometry(const Rect& oldFrame);
    void markFrameDirty(const Rect& rectInSuperview);
    void dropFinishedAnimations(base::MonotonicTime now);
    void propagateTint();

    std::vector<InFlight> inFlight_;
    std::optional<Color> tintColor_;

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    double alpha_ = 1.0;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    Layer layer_;
    std::int64_t tag_ = 0;
    bool userInteractionEnabled_ = true;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> viewController_;

    bool needsLayout_ = false;
    bool layoutScheduled_ = false;
    bool needsDisplay_ = true;
    bool displayScheduled_ = false;
    Drawing contents_;
    int runningAnimations_ = 0;
    int touchBlockingAnimations_ = 0;
};

} // namespace ui
