#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class NoticeInfo;
namespace ui {
class Label;
class TableView;
} // namespace ui

// A row of the notices or the help centre: the title, and for a notice its
// date under it. A help entry has no date, so its title sits in the
// middle of the row.
class QVNoticeCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "noticecell";
    static constexpr double rowHeight = 61;
    // How far a notice's title sits above the middle to make room for the date.
    static constexpr double titleOffsetWithTime = 10;

    explicit QVNoticeCell(std::string identifier = reuseIdentifier);
    // A cell of the table's pool, or a new one.
    static std::shared_ptr<QVNoticeCell> cellWithTableView(ui::TableView& tableView);

    // Fills the cell; none (the row that asks the next page) leaves it empty.
    void showNotice(const NoticeInfo* notice, bool withTime);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    double titleLayoutConstraintY() const { return titleOffset_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    double titleOffset_ = 0;
};
