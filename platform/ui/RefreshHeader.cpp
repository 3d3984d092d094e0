/*
 * Runs a pull-to-refresh header from its scroll view's callbacks. scrollViewDidScroll measures the
 * pull against the header's height and, while the user drags, switches between idle and pulling.
 * scrollViewDidEndDragging turns a pull into a refresh. beginRefreshing and endRefreshing add the
 * header's height to the scroll view's top inset and take it away again. insetAdded_ records
 * exactly what was added, so it can be removed and left out of the pull measurement. setState
 * keeps the status view's text, arrow and spinner in step with the state.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/Label.h"
#include "platform/ui/RefreshStatusView.h"
#include "platform/ui/ScrollView.h"

namespace ui {
namespace {

// The empty string at the end is reached only for a value outside the enum.
const char* textFor(RefreshHeader::State state) {
    switch (state) {
    case RefreshHeader::State::idle: return "下拉可以刷新";
    case RefreshHeader::State::pulling: return "松开立即刷新";
    case RefreshHeader::State::refreshing: return "正在刷新数据中...";
    }
    return "";
}

} // namespace

// The header starts one height above the content's top, with zero width until placeIn sizes it.
// Calling setState here pushes the idle text and arrow into the status view.
RefreshHeader::RefreshHeader(std::function<void()> action)
    : View(Rect{0, -defaultHeight, 0, defaultHeight}), action_(std::move(action)),
      status_(std::make_shared<RefreshStatusView>()) {
    status_->setFrame({0, 0, 0, defaultHeight});
    addSubview(status_);
    setState(state_);
}

const std::shared_ptr<Label>& RefreshHeader::stateLabel() const { return status_->label(); }

ScrollView* RefreshHeader::scrollView() const { return dynamic_cast<ScrollView*>(superview()); }

// Turning the alpha on applies the current pull at once, instead of keeping a stale opacity until
// the next scroll.
void RefreshHeader::setAutomaticallyChangesAlpha(bool changes) {
    autoAlpha_ = changes;
    if (auto* sv = scrollView(); sv && changes && !isRefreshing()) scrollViewDidScroll(*sv);
}

// Keeps the current height; only the width and the position follow the scroll view.
void RefreshHeader::placeIn(ScrollView& scrollView) {
    const double h = bounds().size.height;
    setFrame({0, -h, scrollView.bounds().size.width, h});
    status_->setFrame({0, 0, scrollView.bounds().size.width, h});
}

// How far the content is pulled down past its resting top.
double RefreshHeader::pulled(const ScrollView& scrollView) const {
    // Subtracting insetAdded_ keeps the inset added for refreshing from counting as pull. Example:
    // offset.y of -80, inset.top of 0 and nothing added give a pull of 80.
    return -(scrollView.contentOffset().y + scrollView.contentInset().top - insetAdded_);
}

void RefreshHeader::setState(State state) {
    state_ = state;
    status_->setText(textFor(state));
    status_->setArrow(state == State::pulling ? RefreshStatusView::Arrow::up : RefreshStatusView::Arrow::down);
    status_->setRefreshing(state == State::refreshing);
}

void RefreshHeader::scrollViewDidScroll(ScrollView& scrollView) {
    if (isRefreshing() || isHidden()) return;
    const double pull = pulled(scrollView);
    const double h = bounds().size.height;
    // Opacity rises linearly with the pull. With a height of 54, a pull of 27 gives 0.5 and any
    // pull of 54 or more gives 1. A zero height stays opaque instead of dividing by zero.
    if (autoAlpha_) setAlpha(h > 0 ? std::clamp(pull / h, 0.0, 1.0) : 1.0);
    // The state changes only while a finger is down, so movement after the finger lifts leaves the
    // state as it was.
    if (scrollView.isDragging()) setState(pull >= h ? State::pulling : State::idle);
}

void RefreshHeader::scrollViewDidEndDragging(ScrollView& scrollView) {
    (void)scrollView;
    if (state_ == State::pulling && !isHidden()) beginRefreshing();
}

// A second begin does nothing. The state is set before the action runs, so the action already sees
// isRefreshing() as true.
void RefreshHeader::beginRefreshing() {
    if (isRefreshing()) return;
    setState(State::refreshing);
    setAlpha(1.0);
    if (auto* sv = scrollView()) {
        EdgeInsets inset = sv->contentInset();
        insetAdded_ = bounds().size.height;
        inset.top += insetAdded_;
        sv->setContentInset(inset);
        // The offset is left alone during a drag so the finger keeps control. Otherwise it
        // animates to show the whole header.
        if (!sv->isDragging()) sv->setContentOffset({sv->contentOffset().x, -inset.top}, true);
    }
    // Calls a copy of the action, so replacing action_ from inside the action does not destroy the
    // function that is running.
    if (auto action = action_) action();
}

void RefreshHeader::endRefreshing() {
    if (!isRefreshing()) return;
    setState(State::idle);
    if (auto* sv = scrollView()) {
        EdgeInsets inset = sv->contentInset();
        // Removes only what beginRefreshing added, so other inset changes made in the meantime
        // stay.
        inset.top -= insetAdded_;
        insetAdded_ = 0;
        sv->setContentInset(inset);
        // Scrolls back only when the content sits above the restored top, for example while the
        // header still shows. Content scrolled further down stays where it is.
        if (sv->contentOffset().y < -inset.top && !sv->isDragging())
            sv->setContentOffset({sv->contentOffset().x, -inset.top}, true);
        // The state is idle again, so this call recomputes the alpha from the current pull.
        if (autoAlpha_) scrollViewDidScroll(*sv);
    } else {
        // With no scroll view there is no inset to restore, so only the record is cleared.
        insetAdded_ = 0;
    }
}

} // namespace ui
