/*
 * Implements the view tree, where each view stores a centre, bounds and transform and derives its
 * frame from them. Setters first call willChange, so that an open animation block can record the
 * value shown now. They then report the changed screen area through markDirty, which maps the
 * rectangle up to the window at the root. Tree edits run the subclass hooks in a fixed order
 * around detaching and attaching. Layout and display requests are coalesced into one main run loop
 * task each, which holds the view only weakly. animate() collects changes on a static stack of
 * transactions and turns them into InFlight interpolations that presentation() reads at the clock.
 * It then schedules a task that releases the touch and busy counters.
 */
#include "platform/ui/View.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>

namespace ui {
namespace {

// The properties changed inside the animation blocks being run, innermost
// last, each with the value shown when it first changed.
struct AnimationTransaction {
    // One recorded change. The property is kept as the integer of View's private Animated enum.
    // `from` holds valuesOf(presentation()) at the first change, and the shared owner keeps the
    // view alive until animate() reads it.
    struct Change {
        std::shared_ptr<View> view;
        int property;
        std::array<double, 6> from;
    };
    std::vector<Change> changes;
};

// A stack shared by all views. Each animate() call pushes its transaction for the length of its
// block, so a nested call records into the innermost one, and willChange only looks at back().
std::vector<AnimationTransaction*>& openTransactions() {
    static std::vector<AnimationTransaction*> open;
    return open;
}

// RAII push and pop, so the stack is popped even if the animations block throws. Copying is
// deleted so that no copy can pop twice.
class TransactionScope {
public:
    explicit TransactionScope(AnimationTransaction& t) { openTransactions().push_back(&t); }
    ~TransactionScope() { openTransactions().pop_back(); }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;
};

// Negative seconds clamp to zero, so seconds(-1) gives an empty duration. duration_cast truncates
// to base::Duration's tick.
base::Duration seconds(double s) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(s > 0 ? s : 0));
}

// Signed result: it is negative when `to` comes before `from`, so a delay not yet over gives a
// negative elapsed time.
double secondsBetween(base::MonotonicTime from, base::MonotonicTime to) {
    return std::chrono::duration<double>(to - from).count();
}

base::MonotonicTime now() { return base::RunLoop::main().clock().now(); }

// The smallest rectangle covering both, e.g. {0,0,10,10} and {5,5,10,10} give {0,0,15,15}.
Rect unite(const Rect& a, const Rect& b) {
    const double x = std::min(a.minX(), b.minX()), y = std::min(a.minY(), b.minY());
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

// A pre-order walk, in which each parent is visited before its children.
template <class F>
void forEachInTree(View& root, const F& f) {
    f(root);
    const auto children = root.subviews(); // the hooks may change the tree
    for (const auto& child : children) forEachInTree(*child, f);
}

} // namespace

// Splits the frame into a centre and zero-origin bounds: frame {10,20,100,50} gives centre (60,45)
// and bounds {0,0,100,50}.
View::View(const Rect& frame) : center_(frame.center()), bounds_({0, 0}, frame.size), layer_(*this) {}

View::~View() {
    // A child that another owner keeps alive must not point at a destroyed parent.
    for (const auto& child : subviews_)
        if (child->superview_ == this) child->superview_ = nullptr;
    for (const auto& recognizer : recognizers_) recognizer->setView(nullptr);
}

std::shared_ptr<View> View::sharedSelf() const {
    // Null while no shared_ptr owns the view, such as inside the constructor, so callers must test
    // the result.
    return std::static_pointer_cast<View>(std::const_pointer_cast<base::Object>(weak_from_this().lock()));
}

// Geometry -------------------------------------------------------------------

Rect View::frame() const {
    const Size size = bounds_.size;
    // Without a transform the frame is the centre minus half the size: centre (60,45) and size
    // 100x50 give {10,20,100,50}.
    if (transform_.isIdentity()) return {center_.x - size.width / 2, center_.y - size.height / 2, size.width, size.height};
    // The transform acts about the centre, so it is applied to the bounds rectangle centred on the
    // origin, and the result is then moved by the centre.
    Rect r = transform_.apply(Rect{-size.width / 2, -size.height / 2, size.width, size.height});
    r.origin.x += center_.x;
    r.origin.y += center_.y;
    return r;
}

void View::setFrame(const Rect& frame) {
    // The old frame is taken before anything changes, so that didChangeGeometry can dirty both the
    // old place and the new one.
    const Rect old = this->frame();
    willChange(Animated::center);
    // A frame is the place of the untransformed view; a translation (a
    // view moved out of a keyboard's way, say) keeps its size, so the size
    // is taken as well. Other transforms leave the size to the bounds.
    const bool keepsSize = transform_.a == 1 && transform_.b == 0 && transform_.c == 0 && transform_.d == 1;
    if (keepsSize && frame.size != bounds_.size) {
        // The bounds are recorded for animation only when the size really changes.
        willChange(Animated::bounds);
        bounds_.size = frame.size;
        setNeedsLayout();
    }
    center_ = frame.center();
    didChangeGeometry(old);
}

void View::setBounds(const Rect& bounds) {
    willChange(Animated::bounds);
    // willChange runs even when nothing changes; animate() later drops such an entry because its
    // start and end values are equal.
    if (bounds == bounds_) return;
    const Rect old = frame();
    const bool resized = bounds.size != bounds_.size;
    bounds_ = bounds;
    if (resized) setNeedsLayout();
    // Only the bounds origin moved, as when scrolling, so the frame stays put and only the view's
    // own area is repainted.
    if (frame() == old)
        markDirty(); // the content moved under the view
    else
        didChangeGeometry(old);
}

void View::setCenter(Point center) {
    const Rect old = frame();
    willChange(Animated::center);
    center_ = center;
    didChangeGeometry(old);
}

void View::setTransform(const AffineTransform& transform) {
    const Rect old = frame();
    willChange(Animated::transform);
    transform_ = transform;
    didChangeGeometry(old);
}

void View::setAlpha(double alpha) {
    willChange(Animated::alpha);
    // setAlpha(1.5) stores 1; the clamped value is compared, so repeating the same alpha paints
    // nothing.
    const double clamped = std::clamp(alpha, 0.0, 1.0);
    if (clamped == alpha_) return;
    alpha_ = clamped;
    markDirty();
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    // markDirty returns at once on a hidden view. When hiding, the area is marked while the view
    // still shows, and the second call then does nothing. When showing, only the second call runs,
    // after hidden_ is cleared.
    if (!hidden_) markDirty();
    hidden_ = hidden;
    markDirty();
}

void View::setBackgroundColor(std::optional<Color> color) {
    willChange(Animated::backgroundColor);
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    markDirty();
}

Color View::tintColor() const {
    // Walks up to the first view with its own tint.
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_) return *v->tintColor_;
    return Color::tintColor();
}

void View::setTintColor(std::optional<Color> color) {
    if (color == tintColor_) return;
    tintColor_ = color;
    propagateTint();
}

void View::propagateTint() {
    tintColorDidChange();
    // A child with its own tint does not depend on this one, so the walk stops there along with
    // that child's subtree.
    for (const auto& child : subviews_)
        if (!child->tintColor_) child->propagateTint();
}

// The change signal ------------------------------------------------------------

void View::didChangeGeometry(const Rect& oldFrame) {
    const Rect now = frame();
    // Repaints the union of the old and new frames in the superview, which covers both where the
    // view was and where it is now.
    if (now != oldFrame) markFrameDirty(unite(oldFrame, now));
}

// The rectangle is in the superview's coordinates. A view without a superview repaints its own
// bounds instead.
void View::markFrameDirty(const Rect& rectInSuperview) {
    if (superview_)
        superview_->markDirty(rectInSuperview);
    else
        markDirty();
}

// Maps the rectangle up one level at a time. Nothing reaches the screen if any view on the path is
// hidden, or if the root is not a Window.
void View::markDirty(const Rect& rect) {
    Rect r = rect;
    const View* v = this;
    if (v->hidden_) return;
    while (v->superview_) {
        if (v->transform_.isIdentity()) {
            // This is the toSuperview mapping without a transform: own coordinates plus (centre -
            // size/2 - bounds origin). Centre (60,45), bounds {0,100,100,50} give an offset of
            // (10,-80).
            r.origin.x += v->center_.x - v->bounds_.size.width / 2 - v->bounds_.origin.x;
            r.origin.y += v->center_.y - v->bounds_.size.height / 2 - v->bounds_.origin.y;
        } else {
            r = v->toSuperview().apply(r);
        }
        v = v->superview_;
        if (v->hidden_) return; // nothing of a hidden subtree shows
    }
    if (auto* window = dynamic_cast<const Window*>(v)) const_cast<Window*>(window)->addDirtyRect(r);
}

AffineTransform View::toSuperview() const {
    // First moves the bounds centre to the origin, then applies the transform about it, then moves
    // to the centre in the superview. With an identity transform this equals the offset used in
    // markDirty.
    return AffineTransform::translation(-(bounds_.origin.x + bounds_.size.width / 2),
                                        -(bounds_.origin.y + bounds_.size.height / 2))
        .concat(transform_)
        .concat(AffineTransform::translation(center_.x, center_.y));
}

AffineTransform View::toRoot() const {
    AffineTransform t;
    // The root's own toSuperview is never applied, so "root" coordinates are the root's own bounds
    // coordinates.
    for (const View* v = this; v->superview_; v = v->superview_) t = t.concat(v->toSuperview());
    return t;
}

Point View::convertPointTo(Point point, const View* to) const {
    // Both views are taken through root coordinates, so converting to the same view gives the
    // point back.
    const Point inRoot = toRoot().apply(point);
    return to ? to->toRoot().inverted().apply(inRoot) : inRoot;
}

Point View::convertPointFrom(Point point, const View* from) const {
    const Point inRoot = from ? from->toRoot().apply(point) : point;
    return toRoot().inverted().apply(inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* to) const {
    AffineTransform t = toRoot();
    // A rectangle passes through AffineTransform::apply once, with the combined transform rather
    // than two steps.
    if (to) t = t.concat(to->toRoot().inverted());
    return t.apply(rect);
}

// The tree --------------------------------------------------------------------

Window* View::window() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(root));
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == &ancestor) return true;
    return false;
}

void View::addSubview(std::shared_ptr<View> child) { insertSubview(std::move(child), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> child, std::size_t index) {
    // Refuses null and any cycle; isDescendantOf also holds when child is this view.
    if (!child || isDescendantOf(*child)) return;
    // Moving among siblings runs no hooks and does not relayout the parent.
    if (child->superview_ == this) { // a move among siblings
        auto it = std::find(subviews_.begin(), subviews_.end(), child);
        const auto from = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index counts positions before removal. In [A,B,C], moving A to index 2 gives from 0
        // and index 1, and the result is [B,A,C], with A before the element that held index 2.
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), child);
        child->markFrameDirty(child->frame());
        return;
    }
    // Both windows are read before the child is detached. The order is then: willMoveToSuperview,
    // then willMoveToWindow over the subtree, then detach (the old parent's willRemoveSubview),
    // then attach, then didMoveToWindow over the subtree, then didMoveToSuperview and
    // didAddSubview.
    Window* oldWindow = child->window();
    Window* newWindow = window();
    child->willMoveToSuperview(this);
    if (oldWindow != newWindow) forEachInTree(*child, [&](View& v) { v.willMoveToWindow(newWindow); });
    if (View* oldParent = child->superview_) oldParent->detachChild(*child);
    attachChild(child, index);
    if (oldWindow != newWindow) child->notifyWindowChange(oldWindow, newWindow);
    child->didMoveToSuperview();
    didAddSubview(child.get());
    setNeedsLayout();
}

void View::attachChild(std::shared_ptr<View> child, std::size_t index) {
    child->superview_ = this;
    // A reference is taken before `child` is moved into the list.
    View& added = *child;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     std::move(child));
    added.markFrameDirty(added.frame());
}

void View::detachChild(View& child) {
    willRemoveSubview(&child);
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &child; });
    if (it == subviews_.end()) return;
    auto owner = std::move(*it); // keeps the child alive until it is detached
    // Marked before the erase, while superview_ still points here, so that the old area is
    // repainted in this parent.
    child.markFrameDirty(child.frame());
    subviews_.erase(it);
    child.superview_ = nullptr;
}

std::shared_ptr<View> View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return nullptr;
    std::shared_ptr<View> owner;
    // The parent's owner is copied first, so the view outlives detachChild and goes back to the
    // caller.
    for (const auto& child : parent->subviews_)
        if (child.get() == this) owner = child;
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) forEachInTree(*this, [](View& v) { v.willMoveToWindow(nullptr); });
    if (superview_ != parent) return owner; // a hook moved the view already
    parent->detachChild(*this);
    if (oldWindow) notifyWindowChange(oldWindow, nullptr);
    didMoveToSuperview();
    parent->setNeedsLayout();
    return owner;
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow) {
    (void)oldWindow;
    // Leaving all windows makes the first responder inside this subtree resign without asking.
    if (!newWindow) {
        // Typing cannot go to a view that has left the screen.
        if (auto responder = std::dynamic_pointer_cast<View>(currentFirstResponder());
            responder && responder->isDescendantOf(*this))
            responder->forceResignFirstResponder();
    }
    forEachInTree(*this, [&](View& v) {
        v.didMoveToWindow();
        // A request made while outside a window dirtied no window, so pending redraws are asked
        // again once the view is in the new one.
        if (newWindow && v.needsDisplay_) v.setNeedsDisplay();
    });
}

void View::bringSubviewToFront(const View& child) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &child; });
    if (it == subviews_.end()) return;
    // Moves the child to the end and keeps the others in order: [A,B,C] becomes [B,C,A]. The last
    // child is the frontmost one, and hitTest tries it first.
    std::rotate(it, it + 1, subviews_.end());
    subviews_.back()->markFrameDirty(child.frame());
}

void View::sendSubviewToBack(const View& child) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &child; });
    if (it == subviews_.end()) return;
    // Moves the child to the start: [A,B,C] becomes [C,A,B] for C.
    std::rotate(subviews_.begin(), it, it + 1);
    subviews_.front()->markFrameDirty(child.frame());
}

std::shared_ptr<View> View::viewWithTag(std::int64_t tag) {
    // Pre-order search. Tags default to 0, so viewWithTag(0) matches any untagged view, this one
    // first.
    if (tag_ == tag) return sharedSelf();
    for (const auto& child : subviews_)
        if (auto found = child->viewWithTag(tag)) return found;
    return nullptr;
}

// Layout and drawing ------------------------------------------------------------

void View::setNeedsLayout() {
    // The flag is set even when no task can be queued, so that a later layoutIfNeeded still runs
    // layoutSubviews.
    needsLayout_ = true;
    if (layoutScheduled_) return;
    std::weak_ptr<View> weak = sharedSelf();
    if (weak.expired()) return; // still being constructed; laid out on demand
    layoutScheduled_ = true;
    // One task covers any number of requests. Holding the view weakly means the queue does not
    // keep it alive, and the flag is cleared before layout so layoutSubviews may ask again.
    base::RunLoop::main().async([weak] {
        if (auto view = weak.lock()) {
            view->layoutScheduled_ = false;
            view->layoutIfNeeded();
        }
    });
}

void View::layoutIfNeeded() {
    // The parent is laid out before its children. The children are walked whether or not the
    // parent needed layout, and over a copy because layoutSubviews may change the list.
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    const auto children = subviews_;
    for (const auto& child : children) child->layoutIfNeeded();
}

void View::sizeToFit() {
    const Rect f = frame();
    // Keeps the frame's origin and proposes the current size to sizeThatFits.
    setFrame({f.origin, sizeThatFits(bounds_.size)});
}

void View::setNeedsDisplay() {
    // The area is marked first, so the old drawing is repainted too; the redraw itself is deferred
    // like layout.
    markDirty();
    needsDisplay_ = true;
    if (displayScheduled_) return;
    std::weak_ptr<View> weak = sharedSelf();
    if (weak.expired()) return;
    displayScheduled_ = true;
    base::RunLoop::main().async([weak] {
        if (auto view = weak.lock()) {
            view->displayScheduled_ = false;
            view->displayIfNeeded();
        }
    });
}

void View::displayIfNeeded() {
    if (!needsDisplay_) return;
    needsDisplay_ = false;
    // Each redraw records the whole bounds and replaces the previous contents.
    RecordingCanvas canvas;
    draw(canvas, bounds_);
    contents_ = canvas.take();
}

// Touches -------------------------------------------------------------------------

bool View::acceptsTouches() const {
    // A view counts as transparent below alpha 0.01. Each animation that blocks touches adds one
    // to touchBlockingAnimations_ until it finishes.
    return !hidden_ && userInteractionEnabled_ && alpha_ >= 0.01 && touchBlockingAnimations_ == 0;
}

std::shared_ptr<View> View::hitTest(Point point) {
    // pointInside is tested first, so children lying outside their parent's bounds are never hit.
    if (!acceptsTouches() || !pointInside(point)) return nullptr;
    const auto children = subviews_;
    // Back to front, over a copy; the point is mapped into each child with the inverse of
    // toSuperview.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Point inChild = (*it)->toSuperview().inverted().apply(point);
        if (auto hit = (*it)->hitTest(inChild)) return hit;
    }
    return sharedSelf();
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recogniser belongs to one view, so it is taken from its old view first. Adding it twice to
    // the same view does nothing.
    if (View* old = recognizer->view(); old && old != this) old->removeGestureRecognizer(*recognizer);
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == &recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->setView(nullptr);
    recognizers_.erase(it);
}

std::shared_ptr<Responder> View::nextResponder() const {
    if (auto controller = viewController_.lock()) return controller;
    return superview_ ? superview_->sharedSelf() : nullptr;
}

bool View::endEditing(bool force) {
    auto responder = std::dynamic_pointer_cast<View>(currentFirstResponder());
    // Nothing to resign counts as success; otherwise the result is the responder's answer.
    if (!responder || !responder->isDescendantOf(*this)) return true;
    if (force) {
        responder->forceResignFirstResponder();
        return true;
    }
    return responder->resignFirstResponder();
}

// Animations -------------------------------------------------------------------------

View::Values View::valuesOf(const ViewPresentation& p, Animated property) {
    switch (property) {
    case Animated::center: return {p.center.x, p.center.y};
    case Animated::bounds: return {p.bounds.origin.x, p.bounds.origin.y, p.bounds.size.width, p.bounds.size.height};
    case Animated::transform: return {p.transform.a, p.transform.b, p.transform.c, p.transform.d, p.transform.tx, p.transform.ty};
    case Animated::alpha: return {p.alpha};
    case Animated::backgroundColor: {
        const Color c = p.backgroundColor.value_or(Color::clearColor());
        return {c.red, c.green, c.blue, c.alpha};
    }
    }
    return {};
}

void View::applyValues(ViewPresentation& p, Animated property, const Values& v) {
    switch (property) {
    case Animated::center: p.center = {v[0], v[1]}; break;
    case Animated::bounds: p.bounds = {v[0], v[1], v[2], v[3]}; break;
    case Animated::transform: p.transform = {v[0], v[1], v[2], v[3], v[4], v[5]}; break;
    // A spring curve can overshoot past the end values, so alpha is clamped back into 0 to 1.
    case Animated::alpha: p.alpha = std::clamp(v[0], 0.0, 1.0); break;
    // While in flight, a missing background shows as a colour; the model's nullopt shows again
    // once the animation has arrived.
    case Animated::backgroundColor: p.backgroundColor = Color{v[0], v[1], v[2], v[3]}; break;
    }
}

void View::willChange(Animated property) {
    auto& open = openTransactions();
    if (open.empty()) return;
    auto self = sharedSelf();
    if (!self) return;
    auto& changes = open.back()->changes;
    // Only the first change of a property per view in the innermost block is kept, so `from` is
    // the value from before the block.
    for (const auto& change : changes)
        if (change.view == self && change.property == static_cast<int>(property)) return;
    // The presented value is used, not the model, so a new animation starts where an interrupted
    // one is shown.
    changes.push_back({std::move(self), static_cast<int>(property), valuesOf(presentation(), property)});
}

ViewPresentation View::presentation() const {
    ViewPresentation p{center_, bounds_, transform_, alpha_, backgroundColor_};
    if (inFlight_.empty() && !layer_.hasAnimations()) return p;
    const base::MonotonicTime at = now();
    for (const InFlight& a : inFlight_) {
        // With delay 0.2 and duration 1, at 0.7 s after the start elapsed is 0.5 and the curve is
        // read at 0.5. Before the delay ends it is read at 0, so the start value shows.
        const double elapsed = secondsBetween(a.start, at) - a.delay;
        if (elapsed >= a.duration) continue; // arrived: the model value shows
        const double k = a.curve.value(elapsed <= 0 ? 0 : elapsed / a.duration);
        Values v{};
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = a.from[i] + (a.to[i] - a.from[i]) * k;
        applyValues(p, a.property, v);
    }
    // The layer's own animations are applied last, over the property animations.
    layer_.applyAnimations(p, at);
    return p;
}

bool View::hasAnimationsInFlight() const {
    if (inFlight_.empty() && !layer_.hasAnimations()) return false;
    const base::MonotonicTime at = now();
    for (const InFlight& a : inFlight_)
        if (secondsBetween(a.start, at) - a.delay < a.duration) return true;
    return layer_.isAnimating(at);
}

void View::dropFinishedAnimations(base::MonotonicTime at) {
    std::erase_if(inFlight_, [&](const InFlight& a) { return secondsBetween(a.start, at) - a.delay >= a.duration; });
}

bool View::isInsideAnimationBlock() { return !openTransactions().empty(); }

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    // No delay and default options, which ease in and out and block touches.
    animate(duration, 0, {}, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, double damping, double velocity, AnimationOptions options,
                   std::function<void()> animations, std::function<void(bool)> completion) {
    // The spring replaces whatever curve the options carried.
    options.curve = AnimationCurve::spring(damping, velocity);
    animate(duration, delay, options, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                   std::function<void(bool)> completion) {
    AnimationTransaction transaction;
    if (animations) {
        // The scope ends before the changes are processed, so properties set later, in completion
        // for instance, are not captured.
        TransactionScope scope(transaction);
        animations();
    }
    duration = std::max(0.0, duration);
    delay = std::max(0.0, delay);
    const base::MonotonicTime start = now();
    std::vector<std::shared_ptr<View>> views;
    for (auto& change : transaction.changes) {
        View& view = *change.view;
        const auto property = static_cast<Animated>(change.property);
        // The model values are the end values, since the block has already set them.
        const Values to = valuesOf(ViewPresentation{view.center_, view.bounds_, view.transform_, view.alpha_,
                                                    view.backgroundColor_},
                                   property);
        // Any earlier animation of the same property is dropped; the new one continues from the
        // presented value captured in willChange.
        std::erase_if(view.inFlight_, [&](const InFlight& a) { return a.property == property; });
        // No interpolation is made for an unchanged value or a zero duration. The view is still
        // counted below, so it stays busy, and touch-blocked if the options say so, until finish
        // runs.
        if (to != change.from && duration > 0)
            view.inFlight_.push_back({property, change.from, to, start, delay, duration, options.curve});
        if (std::find(views.begin(), views.end(), change.view) == views.end()) views.push_back(change.view);
    }
    const int blocking = options.allowUserInteraction ? 0 : 1;
    for (const auto& view : views) {
        ++view->runningAnimations_;
        view->touchBlockingAnimations_ += blocking;
    }
    // Holds shared owners, so each view lives until finish runs. completion always receives true,
    // even when the block was empty.
    auto finish = [views = std::move(views), blocking, completion = std::move(completion)] {
        const base::MonotonicTime at = now();
        for (const auto& view : views) {
            --view->runningAnimations_;
            view->touchBlockingAnimations_ -= blocking;
            view->dropFinishedAnimations(at);
            view->markDirty();
        }
        if (completion) completion(true);
    };
    // Delay 0.2 and duration 0.3 finish after 0.5 s. A zero total still waits for the next turn,
    // so completion never runs inside animate().
    const double total = delay + duration;
    if (total > 0)
        base::RunLoop::main().asyncAfter(seconds(total), std::move(finish));
    else
        base::RunLoop::main().async(std::move(finish));
}

} // namespace ui
