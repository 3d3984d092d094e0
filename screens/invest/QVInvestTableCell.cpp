/*
 * Fills and lays out one loan row of the product list: title with novice and red-envelope marks,
 * the rate split into base and bonus, the minimum amount, the term, and a progress bar with its
 * text. setLoanInfo writes the texts from the loan's base record, places the title marks at once
 * through updateFrame, then asks for a layout. layoutSubviews splits the width less 34 points into
 * three columns and calls placeRate, which shrinks the rate fonts until both parts fit the first
 * column.
 */
#include "screens/invest/QVInvestTableCell.h"

#include "core/foundation/QVTextUtils.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf16.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "screens/invest/QVInvestStyle.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/views/QVProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Largest and smallest point sizes placeRate tries for the rate and its suffix, and the gap
// between the two.
constexpr double kRateFontSize = 28;
constexpr double kRateMinFontSize = 18;
constexpr double kRateGap = 3;
constexpr double kRatioFontSize = 15;
constexpr double kRatioMinFontSize = 11;

} // namespace

QVInvestTableCell::QVInvestTableCell()
    : ui::TableViewCell(reuseIdentifier),
      lbTitle_(QVInvestStyle::label(15)),
      lbInterest_(QVInvestStyle::label(kRateFontSize, QVInvestStyle::rateRed)),
      lbRatio_(QVInvestStyle::label(kRatioFontSize, QVInvestStyle::rateRed)),
      lbAmount_(QVInvestStyle::label(19)),
      lbTerm_(QVInvestStyle::label(19)),
      pbProgress_(std::make_shared<QVProgressBar>(ui::Rect{})),
      lbProgress_(QVInvestStyle::label(11, QVInvestStyle::progressGreen)),
      rateCaption_(QVInvestStyle::caption("str_expected_annual_interest")),
      amountCaption_(QVInvestStyle::caption("str_min_investment")),
      termCaption_(QVInvestStyle::caption("str_term_investment")),
      separator_(std::make_shared<ui::View>()),
      title_(QVInvestStyle::label(15)),
      ivNoviceExclusive_(std::make_shared<ui::ImageView>(ui::Image::named("novice"))),
      lbRed_(QVInvestStyle::label(11, ui::Color::redColor())) {
    // The code-made title stands in for the laid-out one.
    lbTitle_->setHidden(true);
    separator_->setBackgroundColor(QVInvestStyle::bandGrey);
    ivNoviceExclusive_->setHidden(true);
    lbRed_->setTextAlignment(ui::TextAlignment::center);
    lbRed_->layer().setBorderColor(ui::Color::redColor());
    lbRed_->layer().setBorderWidth(0.5);
    lbRed_->layer().setCornerRadius(2);
    lbRed_->setHidden(true);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             separator_, lbTitle_, rateCaption_, lbInterest_, lbRatio_, amountCaption_, lbAmount_, termCaption_,
             lbTerm_, pbProgress_, lbProgress_, title_, ivNoviceExclusive_, lbRed_})
        contentView()->addSubview(view);
}

// Types 1, 2 and 4 each get their own name; any other value, 3 for example, gets the general one.
std::string QVInvestTableCell::redEnvelopeName(std::int64_t types) {
    switch (types) {
    case 1: return "代金券";
    case 2: return "加息券";
    case 4: return "体验金";
    default: return "红包";
    }
}

void QVInvestTableCell::setLoanInfo(const std::shared_ptr<LoanDetail>& loanInfo) {
    loanInfo_ = loanInfo;
    if (!loanInfo) {
        // A reused row given no loan shows none.
        for (const auto& label : {lbTitle_, title_, lbRatio_, lbInterest_, lbAmount_, lbTerm_, lbProgress_})
            label->setText({});
        pbProgress_->setProgress(0);
        // Also resets the flags updateFrame reads, so neither mark shows for this row afterwards.
        novice_ = false;
        redEnvelopeTypes_ = 0;
        ivNoviceExclusive_->setHidden(true);
        lbRed_->setHidden(true);
        return;
    }
    const LoanInfo& info = *loanInfo->baseInfo();
    lbTitle_->setText(info.title);
    title_->setText(info.title);
    novice_ = info.classify == 1;
    ivNoviceExclusive_->setHidden(!novice_);
    // The rate shows as base plus bonus. With interest 9.5 and salesRate 1.5, the large label
    // reads 8.00 and the small one +1.50%. With no bonus, the small label holds only the percent
    // sign.
    lbRatio_->setText(info.salesRate != 0 ? QVLocalizedFormat::format("+%.2f%%", info.salesRate) : "%");
    lbInterest_->setText(QVLocalizedFormat::format("%.2f", info.interest - info.salesRate));
    if (info.startAmount >= 10000)
        lbAmount_->setAttributedText(QVTextUtils::attributedString(QVLocalizedFormat::listAmount(info.startAmount), 1));
    else
        lbAmount_->setText(QVLocalizedFormat::listAmount(info.startAmount));
    const std::string term = QVLocalizedFormat::format("%d%s", info.termCount, info.term);
    lbTerm_->setAttributedText(QVTextUtils::attributedString(term, base::Utf16::length(info.term)));
    pbProgress_->setProgress(info.progress);
    lbProgress_->setText(QVLocalizedFormat::progress(info.progress, info.progressStr));
    redEnvelopeTypes_ = info.redEnvelopeTypes;
    // Placed now, not in layoutSubviews, because the marks follow the title's fitted width rather
    // than the cell's bounds.
    updateFrame();
    setNeedsLayout(); // the rate's width follows its text
}

void QVInvestTableCell::updateFrame() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const ui::Size fits = title_->sizeThatFits({inf, inf});
    // The title may take the screen width less 130 points, at most 245 on a 375-point screen; a
    // shorter title keeps its fitted width.
    const double maxWidth = ui::Screen::main().bounds().size.width - 130;
    title_->setFrame({17, 10, std::min(fits.width, maxWidth), fits.height});
    const double centreY = title_->center().y;
    // The novice mark goes 5 points after the title, its 19-point height centred on the title's
    // middle. It is placed even while hidden.
    ivNoviceExclusive_->setFrame({title_->frame().maxX() + 5, centreY - 19 / 2.0, 50, 19});
    if (redEnvelopeTypes_ == 0) {
        lbRed_->setHidden(true);
        return;
    }
    lbRed_->setText(redEnvelopeName(redEnvelopeTypes_));
    // Follows the novice mark when that shows, otherwise the title, so the two marks don't
    // overlap.
    const double x = (novice_ ? ivNoviceExclusive_->frame().maxX() : title_->frame().maxX()) + 5;
    lbRed_->setFrame({x, centreY - 19 / 2.0, 40, 19});
    lbRed_->setHidden(false);
}

// The rate large and its suffix small right after it, both inside the first
// column and clear of the next one by a gap; a rate too wide for the room
// left beside its suffix is set smaller, and at its smallest the suffix too.
void QVInvestTableCell::placeRate(double column) {
    const ui::TextLayout& layout = ui::TextLayout::shared();
    const double room = column - columnGap;
    ui::Font font = lbInterest_->font();
    // Starts from the full sizes each time, so a row reused for a shorter rate grows back to full
    // size.
    font.size = kRateFontSize;
    ui::Font ratioFont = lbRatio_->font();
    ratioFont.size = kRatioFontSize;
    auto width = [&](const ui::Label& label, const ui::Font& f) { return std::ceil(layout.width(label.text(), f)); };
    auto fits = [&] { return width(*lbInterest_, font) + kRateGap + width(*lbRatio_, ratioFont) <= room; };
    while (font.size > kRateMinFontSize && !fits()) font.size -= 1;
    while (ratioFont.size > kRatioMinFontSize && !fits()) ratioFont.size -= 1;
    lbInterest_->setFont(font);
    lbRatio_->setFont(ratioFont);
    // If even the smallest sizes don't fit, the rate is cut to the room. The suffix is then
    // narrowed to what is left, down to zero, so it ends within the first column's room.
    const double interestWidth = std::min(width(*lbInterest_, font), room);
    const double ratioX = 17 + interestWidth + kRateGap;
    lbInterest_->setFrame({17, 48, interestWidth, 32});
    lbRatio_->setFrame({ratioX, 58, std::max(0.0, std::min(width(*lbRatio_, ratioFont), 17 + room - ratioX)), 18});
}

void QVInvestTableCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    // Three equal columns inside 17-point margins. At w = 320 each column is 95.33 wide, and the
    // amount and term columns start at 112.33 and 207.67.
    const double column = (w - 34) / 3;
    separator_->setFrame({0, rowHeight - 10, w, 10});
    lbTitle_->setFrame({17, 10, w - 130, 20});
    placeRate(column);
    rateCaption_->setFrame({17, 84, column, 14});
    lbAmount_->setFrame({17 + column, 52, column, 24});
    amountCaption_->setFrame({17 + column, 84, column, 14});
    lbTerm_->setFrame({17 + 2 * column, 52, column, 24});
    termCaption_->setFrame({17 + 2 * column, 84, column, 14});
    pbProgress_->setFrame({17, 116, w - 80, 2});
    lbProgress_->setFrame({w - 57, 110, 45, 14});
}
