/*
 * Builds and fills the product-list row for one debt. The constructor creates the title, the
 * novice badge, three value labels with their captions and a bottom separator, and adds them all
 * to the content view. setDebtInfo writes a debt's values into the labels, and layoutSubviews
 * places them in three equal columns. The row holds its record only through a weak pointer, so it
 * never keeps a debt alive after the model drops it.
 */
#include "screens/invest/QVAttornTableCell.h"

#include "core/foundation/QVTextUtils.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/invest/QVInvestStyle.h"
#include "shell/QVLocalizedFormat.h"


QVAttornTableCell::QVAttornTableCell()
    : ui::TableViewCell(reuseIdentifier),
      lbTitle_(QVInvestStyle::label(15)),
      ivNoviceExclusive_(std::make_shared<ui::ImageView>(ui::Image::named("novice"))),
      lbEarnings_(QVInvestStyle::label(19, QVInvestStyle::rateRed)),
      lbAmount_(QVInvestStyle::label(19)),
      lbTerm_(QVInvestStyle::label(19)),
      earningsCaption_(QVInvestStyle::caption("str_expected_earnings")),
      amountCaption_(QVInvestStyle::caption("str_attron_price")),
      termCaption_(QVInvestStyle::caption("str_left_term")),
      separator_(std::make_shared<ui::View>()) {
    // The badge stays hidden until a debt whose loan has classify 1 is set.
    ivNoviceExclusive_->setHidden(true);
    separator_->setBackgroundColor(QVInvestStyle::bandGrey);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             separator_, lbTitle_, ivNoviceExclusive_, lbEarnings_, earningsCaption_, lbAmount_, amountCaption_,
             lbTerm_, termCaption_})
        contentView()->addSubview(view);
}

void QVAttornTableCell::setDebtInfo(const std::shared_ptr<DebtDetail>& debtInfo) {
    // Stored even when null, so debtInfo() then returns null instead of the previous debt.
    debtInfo_ = debtInfo;
    if (!debtInfo) {
        // A reused row given no debt shows none.
        for (const auto& label : {lbTitle_, lbEarnings_, lbAmount_, lbTerm_}) label->setText({});
        ivNoviceExclusive_->setHidden(true);
        return;
    }
    const DebtInfo& debt = *debtInfo->baseInfo();
    const LoanInfo& loan = *debt.loanInfo()->baseInfo();
    lbTitle_->setText(loan.title);
    ivNoviceExclusive_->setHidden(loan.classify != 1);
    lbEarnings_->setText(QVLocalizedFormat::listAmount(debt.earnings));
    // The price comes in cents. For example, 1234567 cents is 12345.67, which is at least 10000
    // and so goes through attributedString; 9999 cents is 99.99 and is set as plain text.
    const double price = static_cast<double>(debt.soldPriceCents()) / 100;
    if (price >= 10000)
        lbAmount_->setAttributedText(QVTextUtils::attributedString(QVLocalizedFormat::listAmount(price), 1));
    else
        lbAmount_->setText(QVLocalizedFormat::listAmount(price));
    lbTerm_->setAttributedText(
        QVTextUtils::attributedString(QVLocalizedFormat::localized("fmt_term_day", debt.leftTermCount), 1));
}

void QVAttornTableCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    // Three equal columns between 17-point margins. For example, a width of 375 gives (375 - 34) /
    // 3 = 113.67, so the columns start at 17, 130.67 and 244.33.
    const double column = (w - 34) / 3;
    // A 10-point grey band across the bottom of the 104-point row, from y 94 to 104, separates it
    // from the next row.
    separator_->setFrame({0, rowHeight - 10, w, 10});
    // The title stops 100 points short of the right edge, leaving room for the 50-point badge
    // placed at w - 67.
    lbTitle_->setFrame({17, 10, w - 100, 20});
    ivNoviceExclusive_->setFrame({w - 67, 10.5, 50, 19});
    lbEarnings_->setFrame({17, 40, column, 24});
    earningsCaption_->setFrame({17, 70, column, 14});
    lbAmount_->setFrame({17 + column, 40, column, 24});
    amountCaption_->setFrame({17 + column, 70, column, 14});
    lbTerm_->setFrame({17 + 2 * column, 40, column, 24});
    termCaption_->setFrame({17 + 2 * column, 70, column, 14});
}
