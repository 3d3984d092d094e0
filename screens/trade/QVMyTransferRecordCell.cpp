/*
 * Shows one DebtTradeInfo as a row: its title, trade date, sold price and a status text chosen
 * from the debt's status code. The undo button is visible only while the debt is on sale. A tap on
 * it sends a statistics event, then passes the debt id to the undo delegate, which the cell holds
 * weakly. setUndoEnabled greys the button while the controller has an undo of that debt on its
 * way.
 */
#include "screens/trade/QVMyTransferRecordCell.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/models/records/DebtTradeInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/trade/ITransferUndoDelegate.h"
#include "screens/trade/QVTradeViews.h"

QVMyTransferRecordCell::QVMyTransferRecordCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    setSelectionStyle(SelectionStyle::none);
    using V = QVTradeViews;
    auto& content = *contentView();
    lbTitle_ = V::label(content, {V::kMargin, 10, 200, 22}, 15);
    lbDate_ = V::label(content, {V::kMargin, 40, 200, 18}, 12, V::kCaption);
    lbAmount_ = V::label(content, {210, 10, 95, 22}, 15, V::kRed);
    lbAmount_->setTextAlignment(ui::TextAlignment::right);
    lbStatus_ = V::label(content, {210, 36, 95, 16}, 12, V::kCaption);
    lbStatus_->setTextAlignment(ui::TextAlignment::right);
    // The undo button keeps clear of the row's bottom edge.
    btnUndo_ = V::textButton(content, {230, 54, 75, 20}, base::localized("str_undo"));
    btnUndo_->setTitleColor(V::kCaption, ui::controlStateDisabled); // an undo on its way
    btnUndo_->setHidden(true);
    // This action is added only to btnUndo_, so the sender is always that button and the cast to
    // Button holds.
    btnUndo_->addAction(ui::controlEventTouchUpInside, [this](ui::Control& sender) {
        onUndoButtonClicked(static_cast<ui::Button&>(sender));
    });
}

void QVMyTransferRecordCell::setAttornInfo(std::shared_ptr<DebtTradeInfo> info) {
    attornInfo_ = std::move(info);
    if (!attornInfo_) {
        // A reused row given no debt shows none, and no undo button.
        for (const auto& label : {lbTitle_, lbAmount_, lbDate_, lbStatus_}) label->setText({});
        btnUndo_->setHidden(true);
        return;
    }
    // Dereferences debtInfo, loanInfo and baseInfo without checks, so a non-null info must carry
    // all three.
    const auto& debt = *attornInfo_->debtInfo();
    lbTitle_->setText(debt.loanInfo()->baseInfo()->title);
    // A debt with no sold price shows an empty amount.
    lbAmount_->setText(debt.soldPrice.value_or(""));
    lbDate_->setText(attornInfo_->tradeDate);
    // Every branch sets both the undo button's visibility and the status text, so a reused row
    // keeps nothing from its previous debt; only statusOnSale shows the button.
    switch (debt.status) {
    case statusOnSale:
        btnUndo_->setHidden(false);
        lbStatus_->setText(base::localized("str_transferring"));
        break;
    case statusSold:
        btnUndo_->setHidden(true);
        lbStatus_->setText(base::localized("str_transferred"));
        break;
    default:
        // A reused row must not keep another debt's status and undo button.
        QVLog::warning("Unrecognized status: %d", debt.status);
        btnUndo_->setHidden(true);
        lbStatus_->setText({});
        break;
    }
}

void QVMyTransferRecordCell::setUndoEnabled(bool enabled) { btnUndo_->setEnabled(enabled); }

void QVMyTransferRecordCell::onUndoButtonClicked(ui::Button&) {
    // The event is sent before the delegate is checked, so a tap is counted even when no undo
    // follows.
    BRQStatistics::sendEvent(4, QVStatsActions::MyTransferRecordUndo.page,
                             QVStatsActions::MyTransferRecordUndo.control);
    auto delegate = transferUndoDelegate_.lock();
    // A delegate that is gone, or a row with no debt, makes the tap end here; otherwise the
    // delegate receives the debt id, not the cell.
    if (delegate && attornInfo_) delegate->onTransferUndo(attornInfo_->debtInfo()->debtId);
}

void QVMyTransferRecordCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The right column ends at the margin.
    QVTradeViews::alignRight({lbAmount_.get(), lbStatus_.get(), btnUndo_.get()}, bounds().size.width);
}
