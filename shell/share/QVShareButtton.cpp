/*
 * Builds a share entry whose centred label sits under a centred icon; setShareModel fills both
 * from the model, and layoutSubviews places them from the current bounds.
 */
#include "shell/share/QVShareButtton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QVShareButtton::QVShareButtton(const ui::Rect& frame)
    : ui::View(frame), imageView_(std::make_shared<ui::ImageView>()), lbTitle_(std::make_shared<ui::Label>()) {
    lbTitle_->setTextAlignment(ui::TextAlignment::center);
    lbTitle_->setFont(ui::Font::system(13));
    addSubview(imageView_);
    addSubview(lbTitle_);
    setNeedsLayout();
}

void QVShareButtton::setShareModel(QVShareModel model) {
    shareModel_ = std::move(model);
    // The model's icon field is an image name that is looked up, not a path.
    imageView_->setImage(ui::Image::named(shareModel_.icon));
    lbTitle_->setText(shareModel_.title);
}

void QVShareButtton::layoutSubviews() {
    const ui::Size size = bounds().size;
    // For a 125 by 100 entry the icon lands at x 35.5, y 16, and the 14-high title fills the
    // bottom strip from y 86.
    imageView_->setFrame({(size.width - iconSize) / 2, (size.height - iconSize - titleHeight) / 2, iconSize, iconSize});
    lbTitle_->setFrame({0, size.height - titleHeight, size.width, titleHeight});
}
