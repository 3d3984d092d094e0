#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
}

// A round download-progress indicator in white over a dark disc: a ring
// that closes as the progress grows (type 0), a growing pie (type 1), or the
// ring with the percentage written in it (type 2).
class QVLoadingView : public ui::View {
public:
    enum : std::int32_t { ring = 0, pie = 1, ringWithText = 2 };

    explicit QVLoadingView(const ui::Rect& frame);

    double progress() const { return progress_; }
    // From 0.0 to 1.0.
    void setProgress(double progress);
    std::int32_t loadingViewType() const { return loadingViewType_; }
    void setLoadingViewType(std::int32_t type);
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }

    void draw(ui::Canvas& canvas, const ui::Rect& rect) override;

private:
    double progress_ = 0;
    std::int32_t loadingViewType_ = ringWithText;
    std::shared_ptr<ui::Label> lbTitle_;
};
