#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <functional>
#include <memory>

class GoodsInfo;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One goods item of the points shop: picture, name, price in points and
// the exchange button, whose tag carries the goods id of its item.
class QVPointProductCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "product";

    explicit QVPointProductCell(std::string identifier = reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& goodsPicture() const { return goodsPicture_; }
    const std::shared_ptr<ui::Label>& goodsNameLabel() const { return goodsNameLabel_; }
    const std::shared_ptr<ui::Label>& pointsLabel() const { return pointsLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Button>& exchangeButton() const { return exchangeButton_; }

    // Called with the exchange button when a person taps it.
    void setOnExchange(std::function<void(ui::Button&)> action) { onExchange_ = std::move(action); }

    // Shows the goods; none (the item that stands for the next page) shows
    // an empty cell without an exchange button and with tag 0.
    void showGoods(const GoodsInfo* goods);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> goodsPicture_;
    std::shared_ptr<ui::Label> goodsNameLabel_;
    std::shared_ptr<ui::Label> pointsLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> exchangeButton_;
    std::function<void(ui::Button&)> onExchange_;
};
