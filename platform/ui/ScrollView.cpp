/*
 * Keeps the scroll position as the bounds origin and moves it from three sources: code through
 * setContentOffset, a drag from the pan recogniser, and the settle after the finger lifts. Every
 * move goes through changeOffset, which sets the bounds, then calls the subclass hook, the refresh
 * header, the paging footer and the delegate, in that order. A drag records its start offset in
 * beginDragging, dragBy applies the running translation to it, and endDragging picks a clamped or
 * paged target, jumps there and schedules the did-end call on a DelayedCall after
 * animationDuration. A new drag cancels both pending calls; setContentOffset cancels only the
 * deceleration one.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/PagingFooter.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/RefreshHeader.h"

#include <chrono>
#include <cmath>

namespace ui {
namespace {

// duration_cast truncates the fractional seconds toward zero to base::Duration's tick.
base::Duration seconds(double s) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(s));
}

} // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    // The handler reaches the scroll view through the recogniser's view rather than capturing
    // this; on a view of another type the dynamic_cast gives null and the pan is ignored.
    pan_ = std::make_shared<PanGestureRecognizer>([](GestureRecognizer& recognizer) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(recognizer.view())) scrollView->onPan(recognizer);
    });
    // The touched view keeps its touches until the pan begins.
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_) return;
    // Only a shrink in either dimension can leave the offset past the new maximum. Example:
    // content height 1000, view 400, offset y 600; a new height of 700 gives maximum y 300, so the
    // offset comes back to 300.
    const bool shorter = size.width < contentSize_.width || size.height < contentSize_.height;
    contentSize_ = size;
    // The footer is moved to the new content end before any offset change, so its
    // scrollViewDidScroll below already sees its new place.
    if (footer_) footer_->placeIn(*this);
    // Content that shrank under the offset (a list reloaded with fewer rows)
    // would leave the view showing nothing: the offset comes back to the new
    // end.
    if (!shorter) return;
    const Point max = maximumOffset();
    const Point offset = contentOffset();
    // Only the upper end is enforced; an offset below the minimum is left where it is.
    const Point within{std::min(offset.x, max.x), std::min(offset.y, max.y)};
    if (within != offset) changeOffset(within);
}

void ScrollView::setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }

// A top inset of 64 gives a minimum y of -64, so content can rest below the top edge.
Point ScrollView::minimumOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Example: content height 1000, bottom inset 50, view height 400 gives maximum y 650. Content
// smaller than the view gives a negative value, and the std::max makes the range a single point at
// the minimum.
Point ScrollView::maximumOffset() const {
    const Size view = bounds().size;
    const Point min = minimumOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - view.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - view.height)};
}

Point ScrollView::clamped(Point offset) const {
    const Point min = minimumOffset(), max = maximumOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
    // Used both to decide whether a pan may begin and which axes a drag moves.
    return alwaysBounceHorizontal_ || maximumOffset().x > minimumOffset().x;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || maximumOffset().y > minimumOffset().y;
}

// The early return on an unchanged origin means the hook, header, footer and delegate hear only of
// real moves.
void ScrollView::changeOffset(Point offset) {
    Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    if (header_) header_->scrollViewDidScroll(*this);
    if (footer_) footer_->scrollViewDidScroll(*this);
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

// The offset is not clamped here. The pending deceleration is cancelled so finishDeceleration
// cannot fire after a code change.
void ScrollView::setContentOffset(Point offset, bool animated) {
    if (offset == contentOffset()) return;
    deceleration_.cancel();
    decelerating_ = false;
    if (!animated) {
        changeOffset(offset);
        return;
    }
    // The offset takes its end value at once and is painted on its way there;
    // inside a caller's animation block it moves with that block. A touch
    // meanwhile still reaches the content.
    if (isInsideAnimationBlock()) {
        changeOffset(offset);
    } else {
        AnimationOptions options;
        options.allowUserInteraction = true;
        animate(animationDuration, 0, options, [&] { changeOffset(offset); });
    }
    // Held weakly so a scroll view destroyed before the time passes gets no call.
    std::weak_ptr<View> weak = sharedSelf();
    scrollingAnimation_.start(seconds(animationDuration), [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->finishScrollingAnimation();
    });
}

void ScrollView::finishScrollingAnimation() {
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
}

bool ScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    // Keeps x and goes to the minimum y, which includes the top inset.
    setContentOffset({contentOffset().x, minimumOffset().y}, true);
    return true;
}

// Example: visible y 0 to 400 and rect y 500 to 560 give offset y min(500, 160) = 160, the rect at
// the bottom edge. A rect taller than the view, y 500 to 1000, gives min(500, 600) = 500, its top
// at the top edge.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect visible = bounds();
    Point offset = visible.origin;
    if (rect.minY() < visible.minY())
        offset.y = rect.minY();
    else if (rect.maxY() > visible.maxY())
        offset.y = std::min(rect.minY(), rect.maxY() - visible.size.height);
    if (rect.minX() < visible.minX())
        offset.x = rect.minX();
    else if (rect.maxX() > visible.maxX())
        offset.x = std::min(rect.minX(), rect.maxX() - visible.size.width);
    // Clamping keeps the result inside the content even for a rect near or past its ends.
    setContentOffset(clamped(offset), animated);
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
    if (header_) header_->removeFromSuperview();
    header_ = std::move(header);
    if (!header_) return;
    addSubview(header_);
    header_->placeIn(*this);
}

void ScrollView::setPagingFooter(std::shared_ptr<PagingFooter> footer) {
    if (footer_) {
        // The old footer is detached before it leaves the view; the header gets no such call.
        footer_->detachFrom(*this);
        footer_->removeFromSuperview();
    }
    footer_ = std::move(footer);
    if (!footer_) return;
    addSubview(footer_);
    footer_->placeIn(*this);
}

// Header and footer are placed again against the current bounds on every layout.
void ScrollView::layoutSubviews() {
    if (header_) header_->placeIn(*this);
    if (footer_) footer_->placeIn(*this);
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Other recognisers keep View's default answer.
    if (&recognizer != pan_.get()) return View::gestureRecognizerShouldBegin(recognizer);
    if (!scrollEnabled_) return false;
    // A scroll view takes only the drags that go its way, so that one
    // inside another (a carousel in a list) and the outer one share them.
    const Point t = pan_->translationInView(nullptr);
    // Equal magnitudes, including a zero translation, count as vertical. Example: (10, -3) is
    // horizontal.
    const bool horizontal = std::fabs(t.x) > std::fabs(t.y);
    return horizontal ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::onPan(GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case GestureRecognizer::State::began:
        beginDragging();
        // The first movement is applied in the same call that begins the drag.
        [[fallthrough]];
    case GestureRecognizer::State::changed:
        dragBy(pan_->translationInView(nullptr));
        break;
    case GestureRecognizer::State::ended:
    case GestureRecognizer::State::cancelled:
        // The last translation is applied before the drag ends, so the target is worked out from
        // where the finger left the content.
        dragBy(pan_->translationInView(nullptr));
        endDragging();
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging() {
    deceleration_.cancel();
    scrollingAnimation_.cancel();
    decelerating_ = false;
    tracking_ = true;
    dragging_ = true;
    dragStartOffset_ = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

// The translation is the total since the drag began, so each call starts again from
// dragStartOffset_. Example: start y 100 and finger 30 points down give offset y 70. An axis that
// cannot scroll keeps its start value; with bounces the offset may pass the range undamped.
void ScrollView::dragBy(Point translation) {
    if (!dragging_) return;
    Point offset = dragStartOffset_;
    if (canScrollHorizontally()) offset.x -= translation.x;
    if (canScrollVertically()) offset.y -= translation.y;
    if (!bounces_) offset = clamped(offset);
    changeOffset(offset);
}

// Pages are multiples of the view size counted from zero, not from the inset. Example: width 320
// and offset x 500 give 500 / 320 = 1.56, rounded to 2, so x 640, then clamped.
Point ScrollView::pageFor(Point offset) const {
    const Size page = bounds().size;
    Point target = offset;
    if (page.width > 0) target.x = std::round(offset.x / page.width) * page.width;
    if (page.height > 0) target.y = std::round(offset.y / page.height) * page.height;
    return clamped(target);
}

void ScrollView::endDragging() {
    if (!dragging_) return;
    tracking_ = false;
    // The header may start refreshing here, which moves the top inset.
    if (header_) header_->scrollViewDidEndDragging(*this);
    if (footer_) footer_->scrollViewDidEndDragging(*this);
    const Point target = pagingEnabled_ ? pageFor(contentOffset()) : clamped(contentOffset());
    // True when the offset is outside the range or between pages.
    const bool willDecelerate = target != contentOffset();
    // Cleared before the delegate call, so isDragging is already false inside it.
    dragging_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) return;
    decelerating_ = true;
    // The offset jumps to its target now; decelerating_ stays true until the delayed call.
    changeOffset(target);
    std::weak_ptr<View> weak = sharedSelf();
    deceleration_.start(seconds(animationDuration), [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->finishDeceleration();
    });
}

void ScrollView::finishDeceleration() {
    decelerating_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
}

} // namespace ui
