/*
 * Builds and fills the document rows of the instruction screen's list. A row is taken from the
 * table's reuse queue or made new, then filled with one document and its position. It is laid out
 * from its own bounds, so the title takes whatever width lies between the icon and the arrow.
 */
#include "screens/invest/QVProjectFileCell.h"

#include "core/foundation/view/StringColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A dequeued cell of another class fails the cast and a new row is made instead, so callers get a
// QVProjectFileCell on either path.
std::shared_ptr<QVProjectFileCell> QVProjectFileCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<QVProjectFileCell>(tableView.dequeueReusableCell(reuseIdentifier)))
        return cell;
    return std::make_shared<QVProjectFileCell>();
}

QVProjectFileCell::QVProjectFileCell()
    : ui::TableViewCell(reuseIdentifier),
      imageIcon_(std::make_shared<ui::ImageView>(ui::Image::named("product_image"))),
      lbTitle_(std::make_shared<ui::Label>()),
      imageArrow_(std::make_shared<ui::ImageView>(ui::Image::named("right_arrow"))),
      topLine_(std::make_shared<ui::View>()) {
    setSelectionStyle(SelectionStyle::none);
    lbTitle_->setFont(ui::Font::system(16));
    lbTitle_->setTextColor(StringColor::qv_colorWithHexString("#555555"));
    lbTitle_->setTextAlignment(ui::TextAlignment::left);
    topLine_->setBackgroundColor(StringColor::qv_colorWithHexString("ebebeb"));
    // Hidden until updateContent learns the row's index, so a new row shows no line.
    topLine_->setHidden(true);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{imageIcon_, lbTitle_, imageArrow_, topLine_})
        contentView()->addSubview(view);
}

void QVProjectFileCell::updateContent(const std::shared_ptr<ProductFileInfo>& file, std::size_t index) {
    fileInfo_ = file;
    if (!file) {
        // A reused row given no document shows none.
        lbTitle_->setText({});
        topLine_->setHidden(true);
        return;
    }
    // Only row 0 goes without the hairline, so each later row is split from the one above by a
    // line at its top.
    topLine_->setHidden(index == 0);
    lbTitle_->setText(file->fileName);
}

void QVProjectFileCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    imageIcon_->setFrame({15, (h - 30) / 2, 30, 30});
    imageArrow_->setFrame({w - 29, (h - 14) / 2, 8, 14});
    // Example: the icon sits at x 15 and is 30 wide, so the title starts at 55. In a 375-point row
    // the arrow starts at 346, which leaves the title 346 − 10 − 55 = 281 points.
    const double titleX = imageIcon_->frame().maxX() + 10;
    lbTitle_->setFrame({titleX, 0, imageArrow_->frame().origin.x - 10 - titleX, h});
    topLine_->setFrame({0, 0, w, 0.5});
}
