#pragma once

#include "platform/ui/View.h"
#include "screens/account/QVFundsFlowHeaderViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

class QVTitleView;

// The funds flow's filter bar: a white strip 44 points high with the record
// type on the left and the period on the right, each a title with an arrow,
// a hairline between them, and a grey band of 10 points under the strip.
class QVFundsFlowHeaderView : public ui::View {
public:
    static constexpr std::int64_t recordType = 100;
    static constexpr std::int64_t timeType = 200;
    static constexpr double height = 54;
    static constexpr double stripHeight = 44;

    static std::shared_ptr<QVFundsFlowHeaderView> create(const ui::Rect& frame);
    explicit QVFundsFlowHeaderView(const ui::Rect& frame);

    std::shared_ptr<QVFundsFlowHeaderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVFundsFlowHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<QVTitleView>& titleRecordView() const { return titleRecordView_; }
    const std::shared_ptr<QVTitleView>& titleTimeView() const { return titleTimeView_; }
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

    // The filter's new title: "流水类型：<text>" (100) or "时间范围：<text>"
    // (200); any other type changes nothing.
    void updateTitle(const std::string& text, std::int64_t type);
    // Closes the arrow of the filter (100 or 200) and keeps its title.
    void resetWithType(std::int64_t type);

private:
    void tapped(std::int64_t type);
    std::shared_ptr<QVTitleView> titleView(std::int64_t type) const;

    std::weak_ptr<QVFundsFlowHeaderViewDelegate> delegate_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<QVTitleView> titleRecordView_;
    std::shared_ptr<QVTitleView> titleTimeView_;
    std::shared_ptr<ui::View> separator_;
};
