/*
 * A notice or help row holds two labels, built once in the constructor. showNotice fills them and
 * sets titleOffset_, then asks for a new layout. layoutSubviews places both labels from the
 * content view's size and that offset. prepareForReuse empties a pooled cell, so it never shows an
 * earlier notice.
 */
#include "screens/more/QVNoticeCell.h"

#include "core/foundation/view/StringColor.h"
#include "core/models/records/NoticeInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

constexpr double kNoticeInset = 15;
constexpr double kNoticeTitleHeight = 20;
constexpr double kNoticeTimeHeight = 16;

} // namespace

QVNoticeCell::QVNoticeCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setFont(ui::Font::system(16));
    titleLabel_->setTextColor(StringColor::qv_colorWithHexString("#333333"));
    timeLabel_ = std::make_shared<ui::Label>();
    timeLabel_->setFont(ui::Font::system(12));
    timeLabel_->setTextColor(StringColor::qv_colorWithHexString("#999999"));
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(timeLabel_);
}

std::shared_ptr<QVNoticeCell> QVNoticeCell::cellWithTableView(ui::TableView& tableView) {
    // A pooled cell of another type is passed over and a new cell is made with the default reuse
    // identifier.
    if (auto cell = std::dynamic_pointer_cast<QVNoticeCell>(tableView.dequeueReusableCell(reuseIdentifier)))
        return cell;
    return std::make_shared<QVNoticeCell>();
}

void QVNoticeCell::showNotice(const NoticeInfo* notice, bool withTime) {
    // The offset is applied only when setNeedsLayout leads to the next layoutSubviews.
    titleOffset_ = withTime ? titleOffsetWithTime : 0;
    titleLabel_->setText(notice ? notice->title : std::string());
    timeLabel_->setText(notice && withTime ? notice->datetime : std::string());
    setNeedsLayout();
}

void QVNoticeCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    showNotice(nullptr, false);
}

void QVNoticeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    // With a 61-high row: a notice's title starts at (61 - 20) / 2 - 10 = 10.5 and its date at
    // 34.5, ending at 50.5. A help entry's title starts at 20.5.
    const double titleTop = (size.height - kNoticeTitleHeight) / 2 - titleOffset_;
    titleLabel_->setFrame({kNoticeInset, titleTop, size.width - 2 * kNoticeInset, kNoticeTitleHeight});
    timeLabel_->setFrame({kNoticeInset, titleTop + kNoticeTitleHeight + 4, size.width - 2 * kNoticeInset, kNoticeTimeHeight});
    // The date label is hidden for help entries and for the empty next-page row, because both get
    // an empty time text.
    timeLabel_->setHidden(timeLabel_->text().empty());
}
