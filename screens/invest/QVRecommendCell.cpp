/*
 * Builds the home page's recommended-product card. A reused or new cell is filled by setLoanInfo
 * from the loan's base info, which sets the texts, the badges and the progress bar. layoutSubviews
 * places the views from the top down, each one measured from the bottom edge of the one above.
 */
#include "screens/invest/QVRecommendCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screens/invest/QVInvestStyle.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/views/QVProgressBar.h"

#include <string>

namespace {

// The light grey of the amount and term line.
constexpr ui::Color kAmountGrey = ui::Color::white(0.66015625);

// Each listed badge type has its own image. The caller hides the badge for 0, and any value other
// than 1, 2 or 4 falls to the generic red-envelope image.
const char* redEnvelopeImage(std::int64_t types) {
    switch (types) {
    case 1: return "cashCoupon";
    case 2: return "InterestRateCoupon";
    case 4: return "experienceGold";
    default: return "redAmount";
    }
}

} // namespace

std::shared_ptr<QVRecommendCell> QVRecommendCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<QVRecommendCell>(tableView.dequeueReusableCell(reuseIdentifier)))
        return cell;
    auto cell = std::make_shared<QVRecommendCell>();
    // Set only on new cells; a dequeued cell keeps the style it was made with.
    cell->setSelectionStyle(SelectionStyle::none);
    return cell;
}

QVRecommendCell::QVRecommendCell()
    : ui::TableViewCell(reuseIdentifier),
      topLine_(std::make_shared<ui::View>()),
      noviceImageView_(std::make_shared<ui::ImageView>(ui::Image::named("novice"))),
      lbTitle_(std::make_shared<ui::Label>()),
      redImageView_(std::make_shared<ui::ImageView>()),
      lbInterest_(std::make_shared<ui::Label>()),
      lbAmountTerm_(std::make_shared<ui::Label>()),
      progress_(std::make_shared<QVProgressBar>(ui::Rect{})),
      lbProgress_(std::make_shared<ui::Label>()) {
    topLine_->setBackgroundColor(QVInvestStyle::bandGrey);
    noviceImageView_->setHidden(true);
    lbTitle_->setFont(ui::Font::system(15));
    lbTitle_->setTextAlignment(ui::TextAlignment::center);
    redImageView_->setHidden(true);
    lbInterest_->setTextColor(ui::Color::redColor());
    lbInterest_->setTextAlignment(ui::TextAlignment::center);
    lbAmountTerm_->setFont(ui::Font::system(14));
    lbAmountTerm_->setTextColor(kAmountGrey);
    lbAmountTerm_->setTextAlignment(ui::TextAlignment::center);
    lbProgress_->setFont(ui::Font::system(11));
    lbProgress_->setTextColor(QVInvestStyle::progressGreen);
    lbProgress_->setTextAlignment(ui::TextAlignment::left);
    for (const std::shared_ptr<ui::View>& view :
         {topLine_, std::static_pointer_cast<ui::View>(noviceImageView_), std::static_pointer_cast<ui::View>(lbTitle_),
          std::static_pointer_cast<ui::View>(redImageView_), std::static_pointer_cast<ui::View>(lbInterest_),
          std::static_pointer_cast<ui::View>(lbAmountTerm_), std::static_pointer_cast<ui::View>(progress_),
          std::static_pointer_cast<ui::View>(lbProgress_)})
        contentView()->addSubview(view);
}

void QVRecommendCell::setLoanInfo(std::shared_ptr<LoanDetail> loanInfo) {
    loanInfo_ = std::move(loanInfo);
    if (!loanInfo_) {
        // A reused row given no loan shows none.
        for (const auto& label : {lbTitle_, lbInterest_, lbAmountTerm_, lbProgress_}) label->setText({});
        progress_->setProgress(0);
        noviceImageView_->setHidden(true);
        redImageView_->setHidden(true);
        return;
    }
    // Dereferenced without a check, so a non-null loan has to carry its base info.
    const LoanInfo& info = *loanInfo_->baseInfo();
    // The novice badge shows only for classify 1.
    noviceImageView_->setHidden(info.classify != 1);
    lbTitle_->setText(info.title);
    if (info.redEnvelopeTypes == 0) {
        redImageView_->setHidden(true);
    } else {
        redImageView_->setImage(ui::Image::named(redEnvelopeImage(info.redEnvelopeTypes)));
        redImageView_->setHidden(false);
    }
    // The large figure is the rate without the sales bonus, and the bonus follows as a small
    // suffix. Interest 9.5 with salesRate 1.5 shows "8.00" then "+1.50%"; with no bonus it shows
    // "9.50" then "%".
    const std::string suffix = info.salesRate != 0 ? QVLocalizedFormat::format("+%.2f%%", info.salesRate) : "%";
    ui::AttributedString rate(QVLocalizedFormat::format("%.2f", info.interest - info.salesRate), {}, ui::Font::system(56));
    rate.append(suffix, {}, ui::Font::system(15));
    lbInterest_->setAttributedText(rate);
    // Amounts from 10000 up use the second format in units of ten thousand, so 50000 passes 5.0.
    // Smaller amounts use the plain format, so 5000 passes 5000.0.
    lbAmountTerm_->setText(info.startAmount >= 10000
                               ? QVLocalizedFormat::localized("fmt_amount_term2", info.startAmount / 10000.0,
                                                              info.termCount, info.term)
                               : QVLocalizedFormat::localized("fmt_amount_term", static_cast<double>(info.startAmount),
                                                              info.termCount, info.term));
    progress_->setProgress(info.progress);
    lbProgress_->setText(QVLocalizedFormat::progress(info.progress, info.progressStr));
    // Layout is asked for again because the texts and badges changed.
    setNeedsLayout();
}

void QVRecommendCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    // A 10-point grey band at the top of the card splits it from the card above.
    topLine_->setFrame({0, 0, w, 10});
    noviceImageView_->setFrame({20, 26, 50, 19});
    lbTitle_->setFrame({70, 0, w - 140, 18});
    // The title keeps its 18-point height but moves so that its middle lines up with the badge's
    // middle, 26 + 19/2 = 35.5 points down.
    lbTitle_->setCenter({lbTitle_->center().x, noviceImageView_->center().y});
    redImageView_->setFrame({w - 66.5, 5, 66.5, 60.5});
    lbInterest_->setFrame({0, lbTitle_->frame().maxY() + 12, w, 56});
    lbAmountTerm_->setFrame({0, lbInterest_->frame().maxY() + 13, w, 15});
    // The bar ends 50 points short of the right edge. The 37-point percentage starts 6 points
    // after the bar and ends 7 points from the edge.
    progress_->setFrame({20, lbAmountTerm_->frame().maxY() + 17, w - 70, 2});
    lbProgress_->setFrame({progress_->frame().maxX() + 6, 0, 37, 14});
    lbProgress_->setCenter({lbProgress_->center().x, progress_->center().y});
}
