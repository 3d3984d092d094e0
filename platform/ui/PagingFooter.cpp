/*
 * Places a footer view just below the scroll view's content and adds its height to the scroll
 * view's bottom inset. It records how much it added so it can later change or remove exactly that
 * amount. The scroll callbacks compare visibility with the last state seen, and refreshing_ guards
 * begin and end so the action runs once per refresh.
 */
#include "platform/ui/PagingFooter.h"

#include "platform/ui/Label.h"
#include "platform/ui/RefreshStatusView.h"
#include "platform/ui/ScrollView.h"

namespace ui {

// Starts with zero width; placeIn() takes the width from the scroll view.
PagingFooter::PagingFooter(std::function<void()> action)
    : View(Rect{0, 0, 0, defaultHeight}), action_(std::move(action)),
      status_(std::make_shared<RefreshStatusView>()) {
    status_->setFrame({0, 0, 0, defaultHeight});
    status_->setText("上拉加载更多");
    addSubview(status_);
}

const std::shared_ptr<Label>& PagingFooter::stateLabel() const { return status_->label(); }

ScrollView* PagingFooter::scrollView() const { return dynamic_cast<ScrollView*>(superview()); }

void PagingFooter::updateInset(ScrollView& scrollView) {
    // The inset changes only by the difference, so other parts of it are kept: a bottom of 10
    // becomes 54 with 44 added, and hiding the footer brings it back to 10.
    const double wanted = isHidden() ? 0 : bounds().size.height;
    if (wanted == insetAdded_) return;
    EdgeInsets inset = scrollView.contentInset();
    inset.bottom += wanted - insetAdded_;
    insetAdded_ = wanted;
    scrollView.setContentInset(inset);
}

void PagingFooter::placeIn(ScrollView& scrollView) {
    const double h = bounds().size.height;
    const double width = scrollView.bounds().size.width;
    // The footer sits at y = content height, right below the content, in the room its inset adds.
    setFrame({0, scrollView.contentSize().height, width, h});
    status_->setFrame({0, 0, width, h});
    updateInset(scrollView);
    // Recording the current visibility keeps a footer already in view from triggering on the next
    // scroll.
    wasInView_ = inView(scrollView);
}

void PagingFooter::detachFrom(ScrollView& scrollView) {
    EdgeInsets inset = scrollView.contentInset();
    inset.bottom -= insetAdded_;
    insetAdded_ = 0;
    scrollView.setContentInset(inset);
}

void PagingFooter::setHidden(bool hidden) {
    View::setHidden(hidden);
    // Outside a scroll view, only the hidden flag changes.
    if (auto* sv = scrollView()) {
        updateInset(*sv);
        wasInView_ = inView(*sv);
    }
}

bool PagingFooter::inView(const ScrollView& scrollView) const {
    return !isHidden() && frame().intersects(scrollView.bounds());
}

void PagingFooter::scrollViewDidScroll(ScrollView& scrollView) {
    const bool now = inView(scrollView);
    // Only a change from out of view to in view triggers, not staying in view.
    const bool cameIntoView = now && !wasInView_;
    wasInView_ = now;
    if (cameIntoView) beginRefreshing();
}

void PagingFooter::scrollViewDidEndDragging(ScrollView& scrollView) {
    // Letting go while the footer is in view starts again, for example after endRefreshing() while
    // it is still showing.
    if (inView(scrollView)) beginRefreshing();
}

void PagingFooter::beginRefreshing() {
    if (refreshing_ || isHidden()) return;
    refreshing_ = true;
    status_->setText("正在加载更多的数据...");
    status_->setRefreshing(true);
    // refreshing_ is set first, so a nested beginRefreshing() returns early. The local copy keeps
    // the action alive even if it replaces action_.
    if (auto action = action_) action();
}

void PagingFooter::endRefreshing() {
    if (!refreshing_) return;
    refreshing_ = false;
    status_->setText("上拉加载更多");
    status_->setRefreshing(false);
}

} // namespace ui
