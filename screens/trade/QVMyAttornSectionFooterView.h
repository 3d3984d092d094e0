#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ActivityIndicatorView;
class Label;
}

// The paging footer of the own transfers: "正在加载..." with a running
// indicator on its left.
class QVMyAttornSectionFooterView : public ui::View {
public:
    static constexpr double height = 25;

    explicit QVMyAttornSectionFooterView(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
};
