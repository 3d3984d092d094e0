/*
 * Shows one named field as a two-column row. setType looks the type up in a table of twelve string
 * keys, shows the localized name on the left and clears the value on the right. layoutSubviews
 * puts the name in a fixed 110-point column after the margin and gives the value the rest of the
 * width.
 */
#include "screens/trade/QVAttornDetailCell.h"

#include "core/foundation/QVLog.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "screens/trade/QVTradeViews.h"

#include <array>

namespace {

// Indexed by the field type: entry i names field i, so this order must match the cases of the
// controller's updateCell; type 11, for example, gives str_cease_date.
constexpr std::array<const char*, 12> kFieldNames{
    "str_expected_earnings", "str_left_term",       "str_debt_value",    "str_incoming_way",
    "str_repayment_receiving_date", "str_scale_of_financing", "str_annual_interest", "str_invest_term",
    "str_repayment_way",     "str_min_investment",  "str_value_date",    "str_cease_date"};

} // namespace

QVAttornDetailCell::QVAttornDetailCell(std::string identifier)
    : ui::TableViewCell(std::move(identifier)),
      lbKey_(QVTradeViews::label(*contentView(), {}, 14, QVTradeViews::kCaption)),
      lbValue_(QVTradeViews::label(*contentView(), {}, 14)) {
    lbValue_->setTextAlignment(ui::TextAlignment::right);
    setSelectionStyle(SelectionStyle::none);
}

// A new field's value is none until the screen gives it one: a reused row
// never shows another row's value.
void QVAttornDetailCell::setType(std::int64_t type) {
    type_ = type;
    lbValue_->setText({});
    // Both bounds are checked on the 64-bit value before the cast, so a negative type never turns
    // into a huge index.
    if (type < 0 || type >= static_cast<std::int64_t>(kFieldNames.size())) {
        QVLog::warning("Unexpected attorn field type: %d", type);
        lbKey_->setText({});
        return;
    }
    lbKey_->setText(base::localized(kFieldNames[static_cast<std::size_t>(type)]));
}

void QVAttornDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    const double margin = QVTradeViews::kMargin;
    lbKey_->setFrame({margin, 0, 110, bounds.size.height});
    // The value column starts at margin + 110 and is 2 × margin + 110 narrower than the row, so it
    // ends one margin short of the right edge.
    lbValue_->setFrame({margin + 110, 0, bounds.size.width - 2 * margin - 110, bounds.size.height});
}
