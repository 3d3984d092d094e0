/*
 * Shows one points-history entry in four labels: the name and time stacked on the left half, the
 * points and status right-aligned on the right half. setPointRecord fills them, prepareForReuse
 * clears them through it, and layoutSubviews places them from the content view's size.
 */
#include "screens/more/QVPointCell.h"

#include "core/models/records/PointRecord.h"
#include "platform/ui/Label.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/views/QVLabel.h"

namespace {

constexpr double kPointInset = 15;

} // namespace

QVPointCell::QVPointCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    pointsNameLabel_ = QVLabel::labelWithText({}, 15, "#333333");
    timeLabel_ = QVLabel::labelWithText({}, 12, "#999999");
    pointsLabel_ = QVLabel::labelWithText({}, 15, "#FC646A");
    pointsLabel_->setTextAlignment(ui::TextAlignment::right);
    statusLabel_ = QVLabel::labelWithText({}, 12, "#999999");
    statusLabel_->setTextAlignment(ui::TextAlignment::right);
    for (const auto& label : {pointsNameLabel_, timeLabel_, pointsLabel_, statusLabel_}) contentView()->addSubview(label);
}

void QVPointCell::setPointRecord(std::shared_ptr<PointRecord> record) {
    // The check compares pointers, so only a different object, or none, rewrites the labels; none
    // empties all four.
    if (record == pointRecord_) return;
    pointRecord_ = std::move(record);
    const PointRecord* r = pointRecord_.get();
    pointsNameLabel_->setText(r ? r->pointName : std::string());
    pointsLabel_->setText(r ? QVLocalizedFormat::format("%d", r->point) : std::string());
    timeLabel_->setText(r ? r->receivedDate : std::string());
    statusLabel_->setText(r ? r->status : std::string());
}

void QVPointCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    setPointRecord(nullptr);
}

void QVPointCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    // On a 375-wide row, half = (375 - 30) / 2 = 172.5, so the right column starts at 15 + 172.5 =
    // 187.5.
    const double half = (size.width - 2 * kPointInset) / 2;
    // The two lines start 20 above the middle and span 38: in a 60-high row top is 10, the name
    // sits at 10 to 30 and the time at 32 to 48.
    const double top = size.height / 2 - 20;
    pointsNameLabel_->setFrame({kPointInset, top, half, 20});
    timeLabel_->setFrame({kPointInset, top + 22, half, 16});
    pointsLabel_->setFrame({kPointInset + half, top, half, 20});
    statusLabel_->setFrame({kPointInset + half, top + 22, half, 16});
}
