/*
 * Builds both the row of one investment record and the records' title row from this one class:
 * three 13-point grey labels side by side, whose text the title row sets once to its captions in a
 * lighter grey. registerIn gives the table a factory for each kind. setRecordInfo fills a record
 * row or clears it. layoutSubviews splits the width into a quarter, 45% and the rest.
 */
#include "screens/invest/QVInvestRecordCell.h"

#include "core/foundation/NSStringExt.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <string_view>

namespace {

std::shared_ptr<ui::Label> label(ui::TextAlignment alignment) {
    auto made = std::make_shared<ui::Label>();
    made->setFont(ui::Font::system(13));
    made->setTextColor(ui::Color::white(0.3));
    made->setTextAlignment(alignment);
    return made;
}

} // namespace

QVInvestRecordCell::QVInvestRecordCell(const char* identifier)
    : ui::TableViewCell(identifier),
      lbName_(label(ui::TextAlignment::left)),
      lbTime_(label(ui::TextAlignment::center)),
      lbAmount_(label(ui::TextAlignment::right)) {
    setSelectionStyle(SelectionStyle::none);
    // Only the title row gets captions. Comparing as string_view compares the text, not the
    // pointer, so any copy of the identifier matches too.
    if (std::string_view(identifier) == titleIdentifier) {
        lbName_->setText(base::localized("str_investor"));
        lbTime_->setText(base::localized("str_invest_time"));
        lbAmount_->setText(base::localized("str_invest_amount"));
        for (const auto& caption : {lbName_, lbTime_, lbAmount_}) caption->setTextColor(ui::Color::white(0.6));
    }
    contentView()->addSubview(lbName_);
    contentView()->addSubview(lbTime_);
    contentView()->addSubview(lbAmount_);
}

void QVInvestRecordCell::registerIn(ui::TableView& tableView) {
    // Each factory passes its own identifier, which is how the constructor tells the title row
    // from a record row.
    tableView.registerCell(reuseIdentifier, [] { return std::make_shared<QVInvestRecordCell>(reuseIdentifier); });
    tableView.registerCell(titleIdentifier, [] { return std::make_shared<QVInvestRecordCell>(titleIdentifier); });
}

void QVInvestRecordCell::setRecordInfo(const std::shared_ptr<InvestRecord>& record) {
    // Held weakly, so the cell keeps no record alive, and recordInfo() returns null once the
    // record is gone.
    recordInfo_ = record;
    if (!record) {
        // A reused row given no record shows none.
        for (const auto& label : {lbName_, lbTime_, lbAmount_}) label->setText({});
        return;
    }
    lbName_->setText(NSStringExt::hideWithKeepHeadLength(record->investor, 1, 1));
    lbTime_->setText(record->createDateTime);
    lbAmount_->setText(record->amount);
}

void QVInvestRecordCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    // With w = 320: name at 15, 80 wide; time at 95, 144 wide; amount at 224, 81 wide, ending 15
    // points before the right edge.
    lbName_->setFrame({15, 0, w * 0.25, h});
    lbTime_->setFrame({15 + w * 0.25, 0, w * 0.45, h});
    lbAmount_->setFrame({w * 0.7, 0, w * 0.3 - 15, h});
}
