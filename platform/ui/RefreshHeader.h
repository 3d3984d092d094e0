#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

class Label;
class RefreshStatusView;
class ScrollView;

// The pull-to-refresh header of a scroll view (table and collection views
// included): it sits just above the content. Pulling the content down past
// the header's height and letting go begins refreshing, as does
// beginRefreshing() from code: the header stays in view (the scroll view's
// top inset grows by its height) and the action runs. endRefreshing() lets
// it go again. A hidden header takes no pulls.
class RefreshHeader : public View {
public:
    enum class State { idle, pulling, refreshing };
    static constexpr double defaultHeight = 54;

    explicit RefreshHeader(std::function<void()> action = {});

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    State state() const { return state_; }
    bool isRefreshing() const { return state_ == State::refreshing; }
    void beginRefreshing();
    void endRefreshing();

    // The header's opacity follows the pull while it is not refreshing.
    bool automaticallyChangesAlpha() const { return autoAlpha_; }
    void setAutomaticallyChangesAlpha(bool changes);

    const std::shared_ptr<Label>& stateLabel() const;

    // Called by the scroll view that holds the header.
    void placeIn(ScrollView& scrollView);
    void scrollViewDidScroll(ScrollView& scrollView);
    void scrollViewDidEndDragging(ScrollView& scrollView);

private:
    void setState(State state);
    ScrollView* scrollView() const;
    double pulled(const ScrollView& scrollView) const;

    std::function<void()> action_;
    State state_ = State::idle;
    bool autoAlpha_ = false;
    double insetAdded_ = 0;
    std::shared_ptr<RefreshStatusView> status_;
};

} // namespace ui
