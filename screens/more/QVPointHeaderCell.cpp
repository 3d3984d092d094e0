/*
 * Shows the points summary in a fixed layout on a coloured background: the usable total large in
 * the middle, the frozen points on one line below it, the rules button top right and the shop
 * button centred near the bottom. The buttons only forward taps to the actions the controller
 * sets, and setUserPoint fills the two figures.
 */
#include "screens/more/QVPointHeaderCell.h"

#include "core/foundation/view/QVColor.h"
#include "core/models/records/UserPoint.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/QVLocalizedFormat.h"

namespace {

// Every label of the header is centred and uses the system font at the given size; the text
// defaults to empty for the figures filled later.
std::shared_ptr<ui::Label> makeLabel(double size, std::uint32_t color, const std::string& text = {}) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(size));
    label->setTextColor(QVColorFromHex(color));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setText(text);
    return label;
}

} // namespace

QVPointHeaderCell::QVPointHeaderCell(std::string identifier) : ui::TableViewCell(std::move(identifier)) {
    contentView()->setBackgroundColor(QVColorFromHex(0xFC646A));
    myScoreTitle_ = makeLabel(14, 0xFFFFFF, base::localized("str_point_usable"));
    myScoreLabel_ = makeLabel(40, 0xFFFFFF);
    frozenScoreTitle_ = makeLabel(13, 0xFFFFFF, base::localized("str_point_frozen"));
    frozenScoreLabel_ = makeLabel(13, 0xFFFFFF);
    rulesButton_ = std::make_shared<ui::Button>();
    rulesButton_->setTitle(base::localized("str_point_rules"), ui::controlStateNormal);
    rulesButton_->setTitleColor(QVColorFromHex(0xFFFFFF), ui::controlStateNormal);
    // The action is read at tap time, so one set after construction takes effect, and a tap with
    // none set does nothing.
    rulesButton_->addAction(ui::controlEventTouchUpInside, [this](ui::Control&) {
        if (onRules_) onRules_();
    });
    shopButton_ = std::make_shared<ui::Button>();
    shopButton_->setTitle(base::localized("str_title_point_shop"), ui::controlStateNormal);
    shopButton_->setTitleColor(QVColorFromHex(0xFC646A), ui::controlStateNormal);
    shopButton_->setBackgroundColor(QVColorFromHex(0xFFFFFF));
    shopButton_->addAction(ui::controlEventTouchUpInside, [this](ui::Control&) {
        if (onShop_) onShop_();
    });
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             myScoreTitle_, myScoreLabel_, frozenScoreTitle_, frozenScoreLabel_, rulesButton_, shopButton_})
        contentView()->addSubview(view);
}

void QVPointHeaderCell::setUserPoint(std::shared_ptr<UserPoint> point) {
    if (point == userPoint_) return;
    userPoint_ = std::move(point);
    // No summary shows both figures empty rather than as zero.
    myScoreLabel_->setText(userPoint_ ? QVLocalizedFormat::format("%d", userPoint_->usedPoints) : std::string());
    frozenScoreLabel_->setText(userPoint_ ? QVLocalizedFormat::format("%d", userPoint_->freezePoints) : std::string());
}

void QVPointHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    rulesButton_->setFrame({w - 90, 10, 80, 30});
    myScoreTitle_->setFrame({0, 40, w, 20});
    myScoreLabel_->setFrame({0, 65, w, 50});
    // The frozen title takes the left half and its figure the right half. On a 375 width the shop
    // button runs from 117.5 to 257.5 and ends at 215, inside the 240-high header row.
    frozenScoreTitle_->setFrame({0, 125, w / 2, 20});
    frozenScoreLabel_->setFrame({w / 2, 125, w / 2, 20});
    shopButton_->setFrame({w / 2 - 70, 175, 140, 40});
}
