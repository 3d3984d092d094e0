/*
 * Lays out one purchased-debt row in code and fills it from a DebtTradeInfo: the loan title, the
 * sold price and the trade date.
 */
#include "screens/trade/QVMyAttornBoughtCell.h"

#include "core/models/records/DebtTradeInfo.h"
#include "platform/ui/Label.h"
#include "screens/trade/QVTradeViews.h"

QVMyAttornBoughtCell::QVMyAttornBoughtCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    setSelectionStyle(SelectionStyle::none);
    using V = QVTradeViews;
    auto& content = *contentView();
    lbTitle_ = V::label(content, {V::kMargin, 10, 200, 22}, 15);
    lbDate_ = V::label(content, {V::kMargin, 40, 200, 18}, 12, V::kCaption);
    // Starts at x 210 with a fixed width; layoutSubviews moves it against the cell's actual right
    // edge.
    lbAmount_ = V::label(content, {210, 10, 95, 22}, 15, V::kRed);
    lbAmount_->setTextAlignment(ui::TextAlignment::right);
}

void QVMyAttornBoughtCell::setAttornInfo(std::shared_ptr<DebtTradeInfo> info) {
    attornInfo_ = std::move(info);
    if (!attornInfo_) {
        // A reused row given no debt shows none.
        for (const auto& label : {lbTitle_, lbAmount_, lbDate_}) label->setText({});
        return;
    }
    // Any non-null trade info given here must carry debt info with loan and base info.
    const auto& debt = *attornInfo_->debtInfo();
    lbTitle_->setText(debt.loanInfo()->baseInfo()->title);
    // A debt with no sold price shows an empty amount.
    lbAmount_->setText(debt.soldPrice.value_or(""));
    lbDate_->setText(attornInfo_->tradeDate);
}

void QVMyAttornBoughtCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    QVTradeViews::alignRight({lbAmount_.get()}, bounds().size.width);
}
