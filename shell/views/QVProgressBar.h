#pragma once

#include "platform/ui/View.h"

#include <memory>

// A horizontal bar that grows, animated, from empty to a percentage each
// time one is set.
class QVProgressBar : public ui::View {
public:
    static constexpr double growDuration = 0.5;

    explicit QVProgressBar(const ui::Rect& frame);

    double progress() const { return progress_; }
    // A percentage from 0 to 100.
    void setProgress(double progress);
    const std::shared_ptr<ui::View>& fillView() const { return fill_; }

    void layoutSubviews() override;

private:
    void setup();
    void grow();

    double progress_ = 0;
    // The width the fill last grew over.
    double aimedWidth_ = 0;
    std::shared_ptr<ui::View> fill_;
};
