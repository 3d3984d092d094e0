/*
 * Shows one of the user's investments as a title, a hairline and three caption-and-figure rows.
 * All eight subviews are made once in the constructor. setInvestInfo fills captions and figures by
 * investStatus_, so the status must be set first. layoutSubviews places everything from the cell's
 * width alone.
 */
#include "screens/invest/QVMyInvestCustomCell.h"

#include "core/foundation/NSStringExt.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "screens/invest/QVInvestStyle.h"
#include "shell/QVLocalizedFormat.h"

namespace {

// Captions are a mid grey; figures are darker.
constexpr ui::Color kCaptionGrey = ui::Color::white(0.5);
constexpr ui::Color kValueDark = ui::Color::white(0.2);

} // namespace

QVMyInvestCustomCell::QVMyInvestCustomCell()
    : ui::TableViewCell(reuseIdentifier),
      investTitle_(QVInvestStyle::label(16, ui::Color::blackColor(), ui::TextAlignment::left)),
      investTopTitle_(QVInvestStyle::label(13, kCaptionGrey, ui::TextAlignment::left)),
      investMidTitle_(QVInvestStyle::label(13, kCaptionGrey, ui::TextAlignment::left)),
      investBottomTitle_(QVInvestStyle::label(13, kCaptionGrey, ui::TextAlignment::left)),
      investTopAmount_(QVInvestStyle::label(14, kValueDark, ui::TextAlignment::right)),
      investMidAmount_(QVInvestStyle::label(14, kValueDark, ui::TextAlignment::right)),
      investBottomAmount_(QVInvestStyle::label(14, kValueDark, ui::TextAlignment::right)),
      separator_(std::make_shared<ui::View>()) {
    setSelectionStyle(SelectionStyle::none);
    separator_->setBackgroundColor(ui::Color::white(0.92));
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             investTitle_, separator_, investTopTitle_, investMidTitle_, investBottomTitle_, investTopAmount_,
             investMidAmount_, investBottomAmount_})
        contentView()->addSubview(view);
}

void QVMyInvestCustomCell::setTitle(const char* topKey, const char* midKey, const char* bottomKey) {
    investTopTitle_->setText(base::localized(topKey));
    investMidTitle_->setText(base::localized(midKey));
    investBottomTitle_->setText(base::localized(bottomKey));
}

void QVMyInvestCustomCell::setInvestInfo(std::shared_ptr<InvestInfo> investInfo) {
    investInfo_ = std::move(investInfo);
    // A reused row given no record clears its title and figures; the captions keep their last
    // text.
    if (!investInfo_) {
        // A reused row given no investment shows none.
        for (const auto& label : {investTitle_, investTopAmount_, investMidAmount_, investBottomAmount_})
            label->setText({});
        return;
    }
    const InvestInfo& invest = *investInfo_;
    const LoanInfo& loan = *invest.loanInfo()->baseInfo();
    investTitle_->setText(loan.title);
    // Statuses 1, 2 and 3 match the controller's getCurrentStatus; any other status sets only the
    // title and leaves captions and figures as they were.
    switch (investStatus_) {
    case 1: // investing
        setTitle("str_invest_amount", "str_incoming_rate", "str_invest_time");
        investTopAmount_->setText(NSStringExt::convertMoneyFormate(invest.investAmount));
        // The rate to two decimals with a percent sign: 8.5 shows as "8.50%".
        investMidAmount_->setText(QVLocalizedFormat::format("%.2f%%", loan.interest));
        investBottomAmount_->setText(invest.investDate);
        break;
    case 2: // being repaid
        setTitle("str_invest_amount", "str_tobe_receive_interest", "str_repay_date");
        investTopAmount_->setText(NSStringExt::convertMoneyFormate(invest.investAmount));
        investMidAmount_->setText(NSStringExt::convertMoneyFormate(invest.netIncome));
        investBottomAmount_->setText(invest.nextRepayDate);
        break;
    case 3: // completed
        // Completed investments put income first and the invested amount second.
        setTitle("str_incoming", "str_invest_amount", "str_invest_time");
        investTopAmount_->setText(NSStringExt::convertMoneyFormate(invest.netIncome));
        investMidAmount_->setText(NSStringExt::convertMoneyFormate(invest.investAmount));
        investBottomAmount_->setText(invest.investDate);
        break;
    default: break;
    }
}

void QVMyInvestCustomCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    investTitle_->setFrame({15, 0, w - 30, 44});
    // The hairline runs from x 15 to the right edge.
    separator_->setFrame({15, 44, w - 15, 0.5});
    ui::Label* captions[] = {investTopTitle_.get(), investMidTitle_.get(), investBottomTitle_.get()};
    ui::Label* values[] = {investTopAmount_.get(), investMidAmount_.get(), investBottomAmount_.get()};
    for (int i = 0; i < 3; ++i) {
        // Rows at y 54, 84 and 114, each 20 high, so the last ends at 134 inside the 153-point
        // row.
        const double y = 54 + i * 30;
        // Captions take the left half and figures the right; at w = 375 a caption spans 15 to
        // 187.5 and its figure 187.5 to 360.
        captions[i]->setFrame({15, y, w / 2 - 15, 20});
        values[i]->setFrame({w / 2, y, w / 2 - 15, 20});
    }
}
