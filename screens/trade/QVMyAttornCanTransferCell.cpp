/*
 * Lays out one sellable-debt row in code: the title and invest date, three captioned columns for
 * incoming principal, annual rate and incoming interest, and a transfer button. setAttornInfo
 * fills or blanks them, and the button reports the debt id to the transfer delegate, which the
 * list screen sets on each dequeue.
 */
#include "screens/trade/QVMyAttornCanTransferCell.h"

#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/models/records/DebtTradeInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/trade/IDebtTransferDelegate.h"
#include "screens/trade/QVTradeViews.h"
#include "shell/QVLocalizedFormat.h"

QVMyAttornCanTransferCell::QVMyAttornCanTransferCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    setSelectionStyle(SelectionStyle::none);
    using V = QVTradeViews;
    auto& content = *contentView();
    lbTitle_ = V::label(content, {V::kMargin, 8, 200, 22}, 15);
    lbTime_ = V::label(content, {V::kMargin, 30, 200, 18}, 12, V::kCaption);
    // Captions sit at y 55 with their values 18 below, in columns at the margin, +100 and +180.
    V::label(content, {V::kMargin, 55, 100, 16}, 12, V::kCaption, base::localized("str_incoming_principal"));
    V::label(content, {V::kMargin + 100, 55, 80, 16}, 12, V::kCaption, base::localized("str_annual_interest"));
    V::label(content, {V::kMargin + 180, 55, 100, 16}, 12, V::kCaption, base::localized("str_incoming_interest"));
    lbAmount_ = V::label(content, {V::kMargin, 73, 100, 22}, 15);
    lbInterest_ = V::label(content, {V::kMargin + 100, 73, 80, 22}, 15, V::kRed);
    lbEarnings_ = V::label(content, {V::kMargin + 180, 73, 100, 22}, 15);
    btnTransfer_ = V::textButton(content, {230, 10, 75, 28}, base::localized("str_transfer_apply"));
    // The button lives inside the cell, so it never outlasts it.
    btnTransfer_->addAction(ui::controlEventTouchUpInside, [this](ui::Control& sender) {
        onTransferButtonClicked(static_cast<ui::Button&>(sender));
    });
}

void QVMyAttornCanTransferCell::setAttornInfo(std::shared_ptr<DebtTradeInfo> info) {
    attornInfo_ = std::move(info);
    // A reused row given no debt shows none, and no transfer button.
    btnTransfer_->setHidden(!attornInfo_);
    if (!attornInfo_) {
        for (const auto& label : {lbTitle_, lbTime_, lbAmount_, lbInterest_, lbEarnings_}) label->setText({});
        return;
    }
    const auto& debt = *attornInfo_->debtInfo();
    lbTitle_->setText(debt.loanInfo()->baseInfo()->title);
    lbTime_->setText(attornInfo_->investDate);
    // Two decimals: 1234.5 shows as 1234.50.
    lbAmount_->setText(QVLocalizedFormat::format("%.2f", attornInfo_->incomingPrincipal));
    // The rate is shown as the text the record carries.
    lbInterest_->setText(debt.annualInterestRate);
    lbEarnings_->setText(QVLocalizedFormat::format("%.2f", attornInfo_->incomingInterest));
}

void QVMyAttornCanTransferCell::onTransferButtonClicked(ui::Button&) {
    // The event is sent even when no delegate or debt is there.
    BRQStatistics::sendEvent(4, QVStatsActions::MyAttornTransfer.page, QVStatsActions::MyAttornTransfer.control);
    // Null once the list screen is gone; then the tap does nothing.
    auto delegate = transferDelegate_.lock();
    if (delegate && attornInfo_) delegate->onTransferDebt(attornInfo_->debtInfo()->debtId);
}

void QVMyAttornCanTransferCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Keeps the button at the right edge whatever the cell's width.
    QVTradeViews::alignRight({btnTransfer_.get()}, bounds().size.width);
}
