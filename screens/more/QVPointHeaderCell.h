#pragma once

#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>

class UserPoint;
namespace ui {
class Button;
class Label;
} // namespace ui

// The points summary on top of the points screen: the usable and the
// frozen points, the rules button and the link to the points shop.
class QVPointHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "header";

    explicit QVPointHeaderCell(std::string identifier = reuseIdentifier);

    const std::shared_ptr<UserPoint>& userPoint() const { return userPoint_; }
    // Shows the summary; the same object again changes nothing. None (no
    // summary yet) shows empty figures.
    void setUserPoint(std::shared_ptr<UserPoint> point);

    const std::shared_ptr<ui::Label>& myScoreLabel() const { return myScoreLabel_; }
    const std::shared_ptr<ui::Label>& frozenScoreLabel() const { return frozenScoreLabel_; }
    const std::shared_ptr<ui::Button>& rulesButton() const { return rulesButton_; }
    const std::shared_ptr<ui::Button>& shopButton() const { return shopButton_; }

    void setOnRules(std::function<void()> action) { onRules_ = std::move(action); }
    void setOnShop(std::function<void()> action) { onShop_ = std::move(action); }

    void layoutSubviews() override;

private:
    std::shared_ptr<UserPoint> userPoint_;
    std::shared_ptr<ui::Label> myScoreTitle_;
    std::shared_ptr<ui::Label> myScoreLabel_;
    std::shared_ptr<ui::Label> frozenScoreTitle_;
    std::shared_ptr<ui::Label> frozenScoreLabel_;
    std::shared_ptr<ui::Button> rulesButton_;
    std::shared_ptr<ui::Button> shopButton_;
    std::function<void()> onRules_;
    std::function<void()> onShop_;
};
