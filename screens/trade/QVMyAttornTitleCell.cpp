/*
 * Makes the two caption-coloured column titles at construction. setCategory picks their strings,
 * and each layout moves the right title to the row's right margin.
 */
#include "screens/trade/QVMyAttornTitleCell.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "screens/trade/QVTradeViews.h"

QVMyAttornTitleCell::QVMyAttornTitleCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    setSelectionStyle(SelectionStyle::none);
    using V = QVTradeViews;
    lbLeft_ = V::label(*contentView(), {V::kMargin, 0, 150, rowHeight}, 12, V::kCaption);
    lbRight_ = V::label(*contentView(), {170, 0, 135, rowHeight}, 12, V::kCaption);
    lbRight_->setTextAlignment(ui::TextAlignment::right);
}

void QVMyAttornTitleCell::setCategory(std::int64_t category) {
    category_ = category;
    // Compares with the literal 8, the same value as the controller's categoryBought; any other
    // category shows the transfer titles.
    const bool bought = category == 8;
    lbLeft_->setText(base::localized(bought ? "str_title_and_bought_time" : "str_title_and_apply_time"));
    lbRight_->setText(base::localized(bought ? "str_attron_price" : "str_price_and_status"));
}

void QVMyAttornTitleCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The right title keeps its 135-point width and only its x moves, so it ends at the margin
    // whatever the row's width.
    QVTradeViews::alignRight({lbRight_.get()}, bounds().size.width);
}
