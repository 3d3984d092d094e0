#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class MessageInfo;
namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// A row of the message list: the read mark, the message's type and its
// sending time. An unread message shows the dark texts and the closed
// envelope, a read one light grey texts and the open envelope.
class QVMessageCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "message";
    static constexpr double rowHeight = 60;

    explicit QVMessageCell(std::string identifier = reuseIdentifier);
    // A cell of the table's pool, or a new one.
    static std::shared_ptr<QVMessageCell> cellWithTableView(ui::TableView& tableView);

    // Fills the cell; the texts change only with another message, the read
    // mark every time (a reload shows a changed read state). None (the row
    // that asks the next page) leaves the cell empty.
    void setMessage(const std::shared_ptr<MessageInfo>& message);
    const std::shared_ptr<MessageInfo>& message() const { return message_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<MessageInfo> message_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
};
