#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class ActivityIndicatorView;
class Label;

// What a refresh header or paging footer shows: its state text in the
// middle, and left of the text a spinner while refreshing, or else an arrow
// that points the way to pull (turned round once letting go would refresh).
class RefreshStatusView : public View {
public:
    enum class Arrow { none, down, up };

    RefreshStatusView();

    const std::shared_ptr<Label>& label() const { return label_; }
    void setText(const std::string& text);
    const std::shared_ptr<ActivityIndicatorView>& spinner() const { return spinner_; }
    void setRefreshing(bool refreshing);
    void setArrow(Arrow arrow);

    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    Arrow arrow_ = Arrow::none;
};

} // namespace ui
