#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

class Label;
class RefreshStatusView;
class ScrollView;

// The paging footer of a scroll view: it follows the content. While shown,
// it adds its height below the content, and when scrolling brings it into
// view (or the finger lets go while it is in view) it begins refreshing and
// runs its action, once, until endRefreshing(). A hidden footer takes no
// room and never runs its action.
class PagingFooter : public View {
public:
    static constexpr double defaultHeight = 44;

    explicit PagingFooter(std::function<void()> action = {});

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();
    void setHidden(bool hidden) override;

    const std::shared_ptr<Label>& stateLabel() const;

    // Called by the scroll view that holds the footer.
    void placeIn(ScrollView& scrollView);
    void detachFrom(ScrollView& scrollView);
    void scrollViewDidScroll(ScrollView& scrollView);
    void scrollViewDidEndDragging(ScrollView& scrollView);

private:
    ScrollView* scrollView() const;
    bool inView(const ScrollView& scrollView) const;
    void updateInset(ScrollView& scrollView);

    std::function<void()> action_;
    bool refreshing_ = false;
    bool wasInView_ = false;
    double insetAdded_ = 0;
    std::shared_ptr<RefreshStatusView> status_;
};

} // namespace ui
