/*
 * Shows one goods item of the points shop as a white card: picture, name, price in points with the
 * number in the accent colour, and an exchange button. showGoods fills or clears every view and
 * stores the goods id in the button's tag. A tap on the button goes to the action set by
 * setOnExchange, with the button itself, so the handler reads the id from the tag. Construction
 * and reuse both clear the cell, so it shows nothing until showGoods gets goods.
 */
#include "screens/more/QVPointProductCell.h"

#include "core/foundation/view/QVColor.h"
#include "core/models/records/GoodsInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/loading/ImageLoader.h"
#include "shell/QVLocalizedFormat.h"

namespace {

constexpr double kInset = 8;
// "积分 " before the number: its three characters take seven bytes.
constexpr std::size_t kPointsPrefixBytes = sizeof("积分 ") - 1;
constexpr std::uint32_t kPointsColor = 0xFC646A;

} // namespace

QVPointProductCell::QVPointProductCell(std::string identifier) : ui::CollectionViewCell(std::move(identifier)) {
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    goodsPicture_ = std::make_shared<ui::ImageView>();
    goodsNameLabel_ = std::make_shared<ui::Label>();
    goodsNameLabel_->setFont(ui::Font::system(14));
    goodsNameLabel_->setTextColor(QVColorFromHex(0x333333));
    pointsLabel_ = std::make_shared<ui::Label>();
    pointsLabel_->setFont(ui::Font::system(13));
    pointsLabel_->setTextColor(QVColorFromHex(0x999999));
    timeLabel_ = std::make_shared<ui::Label>();
    timeLabel_->setFont(ui::Font::system(11));
    timeLabel_->setTextColor(QVColorFromHex(0x999999));
    exchangeButton_ = std::make_shared<ui::Button>();
    exchangeButton_->setTitle(base::localized("str_point_exchange"), ui::controlStateNormal);
    exchangeButton_->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    exchangeButton_->setBackgroundColor(QVColorFromHex(kPointsColor));
    exchangeButton_->addAction(ui::controlEventTouchUpInside, [this](ui::Control& sender) {
        if (onExchange_) onExchange_(static_cast<ui::Button&>(sender));
    });
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{goodsPicture_, goodsNameLabel_,
                                                                            pointsLabel_, timeLabel_, exchangeButton_})
        contentView()->addSubview(view);
    // A new cell starts with the button hidden and tag 0, the same as a reused one.
    showGoods(nullptr);
}

void QVPointProductCell::showGoods(const GoodsInfo* goods) {
    if (!goods) {
        goodsPicture_->setImage(nullptr);
        goodsNameLabel_->setText({});
        pointsLabel_->setText({});
        pointsLabel_->setAttributedText(std::nullopt);
        timeLabel_->setText({});
        exchangeButton_->setTag(0);
        exchangeButton_->setHidden(true);
        return;
    }
    ui::ImageLoader::shared()->setImage(goodsPicture_, goods->pictureUrl, ui::Image::named("upload_placeholder"));
    goodsNameLabel_->setText(goods->name);
    if (goods->points != 0) {
        const std::string text = QVLocalizedFormat::format("积分 %d", goods->points);
        // The formatted text is cut at the prefix's byte count. For 500 points the prefix keeps
        // the label's colour and the tail "500" takes the points colour; the cut holds only while
        // kPointsPrefixBytes matches the prefix in the format.
        ui::AttributedString styled(text.substr(0, kPointsPrefixBytes));
        styled.append(text.substr(kPointsPrefixBytes), QVColorFromHex(kPointsColor));
        pointsLabel_->setAttributedText(styled);
    } else {
        // Goods without a price in points show none rather than a price
        // left over from the cell's earlier goods.
        pointsLabel_->setAttributedText(std::nullopt);
        pointsLabel_->setText({});
    }
    // exchangeProduct reads this tag as the goods id, so it is set on every show.
    exchangeButton_->setTag(goods->goodId);
    exchangeButton_->setHidden(false);
}

void QVPointProductCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    showGoods(nullptr);
}

void QVPointProductCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    const double inner = size.width - 2 * kInset;
    goodsPicture_->setFrame({kInset, kInset, inner, inner});
    // On a 172.5-wide item inner is 156.5. The square picture ends at 164.5, the name starts at
    // 170.5, the points at 194.5, the button at 216.5 and the time at 250.5, ending at 264.5
    // within the 282.5-high item.
    double y = kInset + inner + 6;
    goodsNameLabel_->setFrame({kInset, y, inner, 20});
    y += 24;
    pointsLabel_->setFrame({kInset, y, inner, 18});
    y += 22;
    exchangeButton_->setFrame({kInset, y, inner, 30});
    timeLabel_->setFrame({kInset, y + 34, inner, 14});
}
