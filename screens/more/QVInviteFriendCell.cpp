/*
 * Draws one invited friend as three equal text columns: the nickname, the reward with two decimals
 * and the register date. Cells come from the table's pool through cellWithTableView, are filled by
 * setFriendInfo and emptied again by prepareForReuse. layoutSubviews places the labels by the
 * static columns, which the list's head strip can use too, so its captions line up with the rows.
 */
#include "screens/more/QVInviteFriendCell.h"

#include "core/models/records/FriendInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/views/QVLabel.h"

namespace {

constexpr double kSideInset = 15;

} // namespace

QVInviteFriendCell::QVInviteFriendCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    nameLabel_ = QVLabel::labelWithText({}, 15, "#333333");
    moneyLabel_ = QVLabel::labelWithText({}, 15, "#FC646A");
    moneyLabel_->setTextAlignment(ui::TextAlignment::center);
    timeLabel_ = QVLabel::labelWithText({}, 13, "#999999");
    timeLabel_->setTextAlignment(ui::TextAlignment::right);
    for (const auto& label : {nameLabel_, moneyLabel_, timeLabel_}) contentView()->addSubview(label);
}

std::shared_ptr<QVInviteFriendCell> QVInviteFriendCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<QVInviteFriendCell>(tableView.dequeueReusableCell(reuseIdentifier)))
        return cell;
    return std::make_shared<QVInviteFriendCell>();
}

void QVInviteFriendCell::setFriendInfo(std::shared_ptr<FriendInfo> info) {
    if (info == friendInfo_) return;
    friendInfo_ = std::move(info);
    const FriendInfo* f = friendInfo_.get();
    // A null info gives each label an empty string; this is how prepareForReuse clears the row.
    nameLabel_->setText(f ? f->nickname : std::string());
    moneyLabel_->setText(f ? QVLocalizedFormat::format("%.2f", f->inviteReward) : std::string());
    timeLabel_->setText(f ? f->registerDate : std::string());
}

void QVInviteFriendCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    setFriendInfo(nullptr);
}

std::array<ui::Rect, 3> QVInviteFriendCell::columns(double width, double top, double height) {
    // The two side insets are taken off first and the rest is split in three: a width of 375 gives
    // columns 115 wide at x 15, 130 and 245.
    const double column = (width - 2 * kSideInset) / 3;
    return {ui::Rect{kSideInset, top, column, height}, ui::Rect{kSideInset + column, top, column, height},
            ui::Rect{kSideInset + 2 * column, top, column, height}};
}

void QVInviteFriendCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    // Each label is 20 high and centred vertically: a 65-high row puts its top at 22.5.
    const auto frames = columns(size.width, (size.height - 20) / 2, 20);
    nameLabel_->setFrame(frames[0]);
    moneyLabel_->setFrame(frames[1]);
    timeLabel_->setFrame(frames[2]);
}
