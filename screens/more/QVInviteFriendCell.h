#pragma once

#include "platform/ui/TableViewCell.h"

#include <array>
#include <memory>
#include <string>

class FriendInfo;
namespace ui {
class Label;
class TableView;
} // namespace ui

// A row of the friend list: the friend's nickname, the reward earned by
// inviting them and when they registered.
class QVInviteFriendCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "invitefriend";
    static constexpr double rowHeight = 65;

    explicit QVInviteFriendCell(std::string identifier = reuseIdentifier);
    // A cell of the table's pool, or a new one.
    static std::shared_ptr<QVInviteFriendCell> cellWithTableView(ui::TableView& tableView);

    const std::shared_ptr<FriendInfo>& friendInfo() const { return friendInfo_; }
    // Shows the friend; the same object again changes nothing, none leaves
    // the cell empty.
    void setFriendInfo(std::shared_ptr<FriendInfo> info);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

    // The three columns (name, reward, date) across a row of that width;
    // the list's head strip puts its captions in the same columns.
    static std::array<ui::Rect, 3> columns(double width, double top, double height);

    // A reused cell starts empty, so no text of an earlier friend shows.
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<FriendInfo> friendInfo_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
