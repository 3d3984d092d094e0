/*
 * Shows one named field of a loan's details, chosen by a type from 0 to 9. setType picks the name
 * from a key table and clears the value. updateProjectDetail then formats that field from a
 * LoanDetail, so a row is given its type before its detail. layoutSubviews sizes the name to its
 * text and gives the value the rest of the width.
 */
#include "screens/invest/QVProjectDetailCell.h"

#include "core/foundation/QVLog.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "shell/QVLocalizedFormat.h"

#include <algorithm>

namespace {

// Indexed by type; the order must match the cases in updateProjectDetail.
constexpr const char* kNameKeys[QVProjectDetailCell::fieldCount] = {
    "str_expected_annual_interest", "str_term_investment", "str_repayment_way", "str_financing_amount",
    "str_min_investment",           "str_value_date",      "str_cease_date",    "str_repayment_receiving_date",
    "str_raise_date",               "str_trasfer_property"};

constexpr ui::Color kValueGrey = ui::Color::white(0.2);
// Only the rate, type 0, is shown in this red.
constexpr ui::Color kRateRed = ui::Color::rgba(237 / 255.0, 27 / 255.0, 35 / 255.0);

// An amount in yuan: in ten thousands from 10000 on.
std::string rewardAmount(double amount) {
    // 25000 is passed to the ten-thousands format as 2.5; 5000 goes to the plain format as 5000.
    return amount >= 10000 ? QVLocalizedFormat::localized("fmt_reward_amount2", amount / 10000)
                           : QVLocalizedFormat::localized("fmt_reward_amount", amount);
}

} // namespace

QVProjectDetailCell::QVProjectDetailCell()
    : ui::TableViewCell(reuseIdentifier),
      lbTypeName_(std::make_shared<ui::Label>()),
      lbValue_(std::make_shared<ui::Label>()) {
    setSelectionStyle(SelectionStyle::none);
    lbTypeName_->setFont(ui::Font::system(14));
    lbTypeName_->setTextColor(ui::Color::white(0.5));
    lbValue_->setFont(ui::Font::system(14));
    lbValue_->setTextAlignment(ui::TextAlignment::right);
    // A long value (the collection period) takes a second line.
    lbValue_->setNumberOfLines(2);
    contentView()->addSubview(lbTypeName_);
    contentView()->addSubview(lbValue_);
}

// A new field's value is none until updateProjectDetail gives it one: a
// reused row never shows another row's value.
void QVProjectDetailCell::setType(std::int64_t type) {
    lbValue_->setText({});
    // An out-of-range type becomes -1, so a later update falls to the default case and shows no
    // value.
    if (type < 0 || type >= fieldCount) {
        QVLog::warning("Unexpected prject detail item type: %d", type);
        type_ = -1;
        lbTypeName_->setText({});
        return;
    }
    type_ = type;
    lbTypeName_->setText(base::localized(kNameKeys[type]));
    setNeedsLayout(); // the value's room follows the name
}

void QVProjectDetailCell::updateProjectDetail(const std::shared_ptr<LoanDetail>& detail) {
    // The colour goes back to grey on every update, since only case 0 sets red; a reused rate row
    // would otherwise keep red on another field.
    lbValue_->setTextColor(kValueGrey);
    if (!detail) {
        lbValue_->setText({});
        return;
    }
    const LoanInfo& loan = *detail->baseInfo();
    switch (type_) {
    case 0:
        lbValue_->setText(QVLocalizedFormat::format("%.2f%%", loan.interest));
        lbValue_->setTextColor(kRateRed);
        break;
    // The term count followed by the loan's term text, with no space between.
    case 1: lbValue_->setText(QVLocalizedFormat::format("%d%s", loan.termCount, loan.term)); break;
    case 2: lbValue_->setText(detail->repayType); break;
    case 3: lbValue_->setText(rewardAmount(detail->totalAmount)); break;
    case 4: lbValue_->setText(rewardAmount(loan.startAmount)); break;
    case 5: lbValue_->setText(detail->interestBeginTime); break;
    case 6: lbValue_->setText(detail->interestEndTime); break;
    case 7: lbValue_->setText(detail->repayNumber); break;
    // The raising period as its start and end joined by " ~ ".
    case 8: lbValue_->setText(detail->raiseBeginTime + " ~ " + detail->raiseEndTime); break;
    case 9: lbValue_->setText(detail->debtCloseDays); break;
    default: lbValue_->setText({}); break;
    }
}

void QVProjectDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    // The value takes the room the name leaves.
    const double name = std::min(120.0, lbTypeName_->sizeThatFits({}).width);
    lbTypeName_->setFrame({15, 0, name, h});
    const double valueX = 15 + name + 10;
    // Clamped at zero when the name leaves no room.
    lbValue_->setFrame({valueX, 0, std::max(0.0, w - 15 - valueX), h});
}
