/*
 * Draws one red-envelope record on a card image: its name, period, usage and amount, with colours
 * and image chosen by the tab's status. setRedEnvelope fills the labels and records the amount's
 * margin. layoutSubviews then places everything from the cell's bounds and that margin. Reuse and
 * a null record both clear the labels and drop the record.
 */
#include "screens/account/QVRedEnvelopeCell.h"

#include "core/foundation/view/QVColor.h"
#include "core/models/records/RedEnvelopeTypes.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "shell/QVLocalizedFormat.h"

namespace {

std::shared_ptr<ui::Label> label(double size, std::uint32_t colour) {
    auto l = std::make_shared<ui::Label>();
    l->setFont(ui::Font::system(size));
    l->setTextColor(QVColorFromHex(colour));
    return l;
}

} // namespace

QVRedEnvelopeCell::QVRedEnvelopeCell()
    : ui::TableViewCell(reuseIdentifier),
      backGroundImageView_(std::make_shared<ui::ImageView>(ui::Image::named("envelope_unused"))),
      nameLabel_(label(15, 0xfc646a)),
      timeLabel_(label(11, 0x969696)),
      moneyLabel_(label(28, 0xffffff)),
      rulesLabel_(label(11, 0x969696)),
      moneyMarkLabel_(label(14, 0xffffff)) {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(QVColorFromHex(0xf8f8f8));
    moneyMarkLabel_->setText(base::localized("str_envelope_money_mark"));
    contentView()->addSubview(backGroundImageView_);
    // Pointers to the members let one loop add the five labels in order.
    for (const auto* l : {&nameLabel_, &timeLabel_, &moneyLabel_, &rulesLabel_, &moneyMarkLabel_})
        contentView()->addSubview(*l);
}

std::string QVRedEnvelopeCell::nameText(const RedEnvelope& envelope) {
    if (envelope.type == RedEnvelopeTypes::kVoucher) return envelope.name + "(代金劵)";
    if (envelope.type == RedEnvelopeTypes::kTrialMoney) return envelope.name + "(体验金)";
    return envelope.name;
}

std::string QVRedEnvelopeCell::moneyText(const RedEnvelope& envelope) {
    // Interest coupons show two decimals and a percent sign, so 5.5 gives 5.50%. Every other kind
    // shows no decimals.
    if (envelope.type == RedEnvelopeTypes::kInterestCoupon) return QVLocalizedFormat::format("%.2f%%", envelope.amount);
    return QVLocalizedFormat::format("%.f", envelope.amount);
}

void QVRedEnvelopeCell::clear() {
    // Dropping the record keeps the next setRedEnvelope from being skipped as the same record.
    redEnvelope_.reset();
    for (const auto* l : {&nameLabel_, &timeLabel_, &moneyLabel_, &rulesLabel_}) (*l)->setText("");
    moneyMarkLabel_->setHidden(true);
}

void QVRedEnvelopeCell::prepareForReuse() { clear(); }

void QVRedEnvelopeCell::setRedEnvelope(const std::shared_ptr<RedEnvelope>& envelope, std::int64_t status) {
    // The same pointer means the same row, so there is nothing to redraw.
    if (envelope && envelope == redEnvelope_) return;
    if (!envelope) return clear();
    redEnvelope_ = envelope;
    // Any status other than 20 or 50 keeps the colour and image of the last record shown.
    if (status == historyStatus) {
        nameLabel_->setTextColor(QVColorFromRGB(210, 210, 210));
        backGroundImageView_->setImage(ui::Image::named("envelope_used"));
    } else if (status == currentStatus) {
        nameLabel_->setTextColor(QVColorFromRGB(252, 100, 106));
        backGroundImageView_->setImage(ui::Image::named("envelope_unused"));
    }
    nameLabel_->setText(nameText(*envelope));
    timeLabel_->setText("使用期限:" + envelope->beginDate + "-" + envelope->endDate);
    rulesLabel_->setText(envelope->usageRange);
    const bool coupon = envelope->type == RedEnvelopeTypes::kInterestCoupon;
    moneyMarkLabel_->setHidden(coupon);
    // A coupon has no currency mark, so its amount starts 4 points left of the card's margin and
    // widens to 94 points instead of 69.
    moneyLeft_ = coupon ? -4 : 21;
    moneyLabel_->setText(moneyText(*envelope));
    setNeedsLayout();
}

void QVRedEnvelopeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    const ui::Rect card{{15, 5}, {size.width - 30, size.height - 10}};
    backGroundImageView_->setFrame(card);
    moneyMarkLabel_->setFrame({{card.origin.x + 8, card.origin.y + 28}, {14, 16}});
    // The width is 90 − moneyLeft_. On a 320-point cell the amount spans x 44 to 113, or 19 to 113
    // for a coupon.
    moneyLabel_->setFrame({{card.origin.x + 8 + moneyLeft_, card.origin.y}, {90 - moneyLeft_, card.size.height}});
    // The text column starts 115 points into the card and ends 10 points before its right edge.
    const double right = card.origin.x + 115;
    nameLabel_->setFrame({{right, card.origin.y + 8}, {card.size.width - 125, 18}});
    timeLabel_->setFrame({{right, card.origin.y + 30}, {card.size.width - 125, 14}});
    rulesLabel_->setFrame({{right, card.origin.y + 46}, {card.size.width - 125, 14}});
}
