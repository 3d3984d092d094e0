/*
 * Builds the footer's label and spinning indicator once in the constructor, then places them again
 * on every layout: the label sized to its text and centred, the indicator just to its left.
 */
#include "screens/trade/QVMyAttornSectionFooterView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

QVMyAttornSectionFooterView::QVMyAttornSectionFooterView(const ui::Rect& frame)
    : ui::View(frame),
      lbTitle_(std::make_shared<ui::Label>(ui::Rect{})),
      indicatorView_(std::make_shared<ui::ActivityIndicatorView>(ui::Rect{0, 0, 15, 15})) {
    lbTitle_->setFont(ui::Font::system(15));
    lbTitle_->setText("正在加载...");
    indicatorView_->startAnimating();
    addSubview(lbTitle_);
    addSubview(indicatorView_);
}

void QVMyAttornSectionFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The label is sized to its text before centring, so the centre is taken from the text's own
    // width.
    lbTitle_->sizeToFit();
    const ui::Rect b = bounds();
    lbTitle_->setCenter({b.size.width / 2, b.size.height / 2});
    const ui::Rect title = lbTitle_->frame();
    // The indicator is 15 points square, with its right edge 20 points left of the title, and is
    // centred vertically; e.g. a title starting at x 100 puts the indicator at x 65.
    indicatorView_->setFrame({title.origin.x - 20 - 15, (b.size.height - 15) / 2, 15, 15});
}
