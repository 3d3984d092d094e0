/*
 * Shows one funds-flow record as a table cell: a title, a signed amount and a trade date above a
 * one-point bottom line. cellWithTableView reuses a queued cell when the table has one of this
 * class and otherwise makes a new one. setFundsFlow fills the labels, and layoutSubviews places
 * them from the cell's current size.
 */
#include "screens/account/QVFundsFlowCell.h"

#include "core/foundation/view/StringColor.h"
#include "core/models/records/Money.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

std::shared_ptr<ui::Label> label(double size, const char* colour, ui::TextAlignment alignment) {
    auto l = std::make_shared<ui::Label>();
    l->setFont(ui::Font::system(size));
    l->setTextColor(StringColor::qv_colorWithHexString(colour));
    l->setTextAlignment(alignment);
    return l;
}

} // namespace

std::shared_ptr<QVFundsFlowCell> QVFundsFlowCell::cellWithTableView(ui::TableView& tableView) {
    // A dequeued cell of another class fails the cast, and a fresh cell is made instead.
    if (auto cell = std::dynamic_pointer_cast<QVFundsFlowCell>(tableView.dequeueReusableCell(reuseIdentifier)))
        return cell;
    return std::make_shared<QVFundsFlowCell>();
}

QVFundsFlowCell::QVFundsFlowCell()
    : ui::TableViewCell(reuseIdentifier),
      lbTitle_(label(16, "#555555", ui::TextAlignment::left)),
      lbMoney_(label(22, "#323232", ui::TextAlignment::right)),
      lbTime_(label(12, "#969696", ui::TextAlignment::left)),
      bottomLine_(std::make_shared<ui::View>()) {
    setSelectionStyle(SelectionStyle::none);
    bottomLine_->setBackgroundColor(StringColor::qv_colorWithHexString("#f8f8f8"));
    for (auto* view : {static_cast<ui::View*>(lbTitle_.get()), static_cast<ui::View*>(lbMoney_.get()),
                       static_cast<ui::View*>(lbTime_.get()), bottomLine_.get()})
        contentView()->addSubview(view->sharedSelf());
}

std::string QVFundsFlowCell::moneyText(const FundsFlow& flow) {
    const std::int64_t cents = flow.tradeAmountCents();
    // Only positive amounts gain a plus sign; a negative amount keeps whatever sign the formatting
    // gives, and zero shows none. For example, 1234 cents shows a plus before Money::format's
    // text.
    return cents > 0 ? "+" + Money::format(cents) : Money::format(cents);
}

std::string QVFundsFlowCell::titleText(const FundsFlow& flow) {
    // Types 100 and 1100 show the type name alone; every other type adds a dash and the target.
    if (flow.type == 100 || flow.type == 1100) return flow.typeName;
    return flow.typeName + "-" + flow.target;
}

void QVFundsFlowCell::setFundsFlow(std::shared_ptr<FundsFlow> fundsFlow) {
    fundsFlow_ = std::move(fundsFlow);
    // A null record blanks all three labels.
    lbTime_->setText(fundsFlow_ ? fundsFlow_->tradeDate : std::string());
    lbMoney_->setText(fundsFlow_ ? moneyText(*fundsFlow_) : std::string());
    lbTitle_->setText(fundsFlow_ ? titleText(*fundsFlow_) : std::string());
}

void QVFundsFlowCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    lbTitle_->setFrame({{15, 14}, {size.width - 130, 16}});
    lbTime_->setFrame({{15, size.height - 15 - 12}, {size.width - 30, 12}});
    // The amount spans the full height and is right-aligned, so it shares the title's row. The
    // title ends 115 points from the right edge to leave it room.
    lbMoney_->setFrame({{15, 0}, {size.width - 30, size.height}});
    bottomLine_->setFrame({{0, size.height - 1}, {size.width, 1}});
}
