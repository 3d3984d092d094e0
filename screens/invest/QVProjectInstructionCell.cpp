/*
 * Shows one instruction type as a titled row with an arrow. The type picks a localized title
 * through titleKey, which the instruction screen also uses for its navigation title.
 */
#include "screens/invest/QVProjectInstructionCell.h"

#include "core/foundation/QVLog.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QVProjectInstructionCell::QVProjectInstructionCell()
    : ui::TableViewCell(reuseIdentifier),
      lbName_(std::make_shared<ui::Label>()),
      arrow_(std::make_shared<ui::ImageView>(ui::Image::named("right_arrow"))) {
    lbName_->setFont(ui::Font::system(15));
    lbName_->setTextColor(ui::Color::white(0.2));
    contentView()->addSubview(lbName_);
    contentView()->addSubview(arrow_);
}

// Only types 1 to 3 have a key. 0, the unset default, and any other value give null, so callers
// check before localizing.
const char* QVProjectInstructionCell::titleKey(std::int64_t type) {
    switch (type) {
    case 1: return "str_risk_warning";
    case 2: return "str_disclaimer";
    case 3: return "str_trading_manual";
    default: return nullptr;
    }
}

void QVProjectInstructionCell::setType(std::int64_t type) {
    type_ = type;
    const char* key = titleKey(type);
    if (!key) {
        QVLog::warning("Unexpected project instruction type: %d", type);
        return;
    }
    lbName_->setText(base::localized(key));
}

void QVProjectInstructionCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    // The label runs from x 15 to 35 points short of the right edge, 6 points clear of the arrow
    // that starts at w − 29.
    lbName_->setFrame({15, 0, w - 50, h});
    arrow_->setFrame({w - 29, (h - 14) / 2, 8, 14});
}
