#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

class PagingFooter;
class PanGestureRecognizer;
class RefreshHeader;

// A view whose bounds origin is the offset of a larger content. A finger
// drags the content (a pan recogniser of the scroll view); past the ends it
// follows the finger while `bounces` allows and springs back when the
// finger lifts. With paging the content settles on a multiple of the
// view's size, the page nearest to where the finger left it.
//
// Movements that the platform animates take their end values at once; the
// "did end" calls come when the animation's time has passed on the main
// queue's clock.
class ScrollView : public View {
public:
    // How long a snap, a spring-back or an animated offset change takes.
    static constexpr double animationDuration = 0.3;

    ScrollView() : ScrollView(Rect{}) {}
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Code may put the offset anywhere; only the finger is held to the
    // content's range.
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset);

    // The range of offsets inside the content and its insets.
    Point minimumOffset() const;
    Point maximumOffset() const;

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    // A tap on the status bar: back to the top, animated, when the view
    // scrolls to the top at all. True when it did.
    bool scrollToTop();
    // Scrolls as little as needed to show the rectangle (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // The pull-to-refresh header above the content and the paging footer
    // below it (null removes one).
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
    const std::shared_ptr<PagingFooter>& pagingFooter() const { return footer_; }
    void setPagingFooter(std::shared_ptr<PagingFooter> footer);

    void layoutSubviews() override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    // After every change of the offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}

private:
    void onPan(GestureRecognizer& recognizer);
    void beginDragging();
    void dragBy(Point translation);
    void endDragging();
    void finishDeceleration();
    void finishScrollingAnimation();
    void changeOffset(Point offset);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clamped(Point offset) const;
    Point pageFor(Point offset) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool scrollsToTop_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStartOffset_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<RefreshHeader> header_;
    std::shared_ptr<PagingFooter> footer_;
    base::DelayedCall deceleration_;
    base::DelayedCall scrollingAnimation_;
};

} // namespace ui
