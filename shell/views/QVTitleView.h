#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A tappable title with a small arrow that turns over on each tap (type 1:
// the arrow in its normal position, 0: turned). Each tap also calls the
// block.
class QVTitleView : public ui::View {
public:
    static constexpr double flipDuration = 0.25;

    static std::shared_ptr<QVTitleView> create(const ui::Rect& frame);
    explicit QVTitleView(const ui::Rect& frame);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setBlock(std::function<void()> block) { block_ = std::move(block); }
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    std::int64_t type() const { return type_; }

    // After the user has chosen: the new title, and the arrow turned back.
    void updateTitle(std::string title);
    void tap();

private:
    void turnArrow(const ui::AffineTransform& to);

    std::string title_;
    std::function<void()> block_;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::int64_t type_ = 1;
};
