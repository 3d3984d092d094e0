/*
 * Draws one message row: an envelope icon at the left, then the message type above its sending
 * time. setMessage fills the texts and sets the read look, and prepareForReuse hands it null so a
 * pooled cell comes back empty. layoutSubviews centres the icon and the two text lines vertically
 * in whatever height the row has.
 */
#include "screens/more/QVMessageCell.h"

#include "core/models/records/MessageInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

constexpr double kMessageInset = 15;
constexpr double kIconSize = 24;
constexpr double kMessageTitleHeight = 20;
constexpr double kMessageTimeHeight = 16;

constexpr ui::Color kUnreadColor = ui::Color::rgba(0.4, 0.4, 0.4);
constexpr ui::Color kReadColor = ui::Color::white(2.0 / 3.0);

} // namespace

QVMessageCell::QVMessageCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    iconImageView_ = std::make_shared<ui::ImageView>();
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setFont(ui::Font::system(16));
    timeLabel_ = std::make_shared<ui::Label>();
    timeLabel_->setFont(ui::Font::system(12));
    contentView()->addSubview(iconImageView_);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(timeLabel_);
}

std::shared_ptr<QVMessageCell> QVMessageCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<QVMessageCell>(tableView.dequeueReusableCell(reuseIdentifier)))
        return cell;
    return std::make_shared<QVMessageCell>();
}

void QVMessageCell::setMessage(const std::shared_ptr<MessageInfo>& message) {
    // Only the texts sit inside this pointer check; the icon and colours below are set on every
    // call, so the same object with a changed status is still repainted.
    if (message != message_) {
        message_ = message;
        timeLabel_->setText(message ? message->sendDate : std::string());
        titleLabel_->setText(message ? message->type : std::string());
    }
    if (!message) {
        iconImageView_->setImage(nullptr);
        return;
    }
    // Any non-zero status counts as read.
    const bool read = message->status != 0;
    iconImageView_->setImage(ui::Image::named(read ? "massage_sel" : "massage_nor"));
    titleLabel_->setTextColor(read ? kReadColor : kUnreadColor);
    timeLabel_->setTextColor(read ? kReadColor : kUnreadColor);
}

void QVMessageCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    setMessage(nullptr);
}

void QVMessageCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    iconImageView_->setFrame({kMessageInset, (size.height - kIconSize) / 2, kIconSize, kIconSize});
    // Text starts after the inset, the 24-wide icon and a second inset, at 54.
    const double textLeft = kMessageInset * 2 + kIconSize;
    const double textWidth = size.width - textLeft - kMessageInset;
    // The title, a gap of 4 and the time are centred as one block: in a 60-high row the title
    // starts at 10 and the time at 34.
    const double top = (size.height - kMessageTitleHeight - 4 - kMessageTimeHeight) / 2;
    titleLabel_->setFrame({textLeft, top, textWidth, kMessageTitleHeight});
    timeLabel_->setFrame({textLeft, top + kMessageTitleHeight + 4, textWidth, kMessageTimeHeight});
}
