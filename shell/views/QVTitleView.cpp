/*
 * Lays out a centred title with an arrow image at the right, and turns the arrow by half a turn on
 * taps. tap() toggles type_, animates the arrow and then calls the block. updateTitle() sets the
 * text, turns the arrow and sets type 1. While a turn animates, the view takes no touches, so taps
 * cannot stack up mid-turn.
 */
#include "shell/views/QVTitleView.h"

#include "core/foundation/view/StringColor.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <numbers>

std::shared_ptr<QVTitleView> QVTitleView::create(const ui::Rect& frame) {
    auto view = std::make_shared<QVTitleView>(frame);
    std::weak_ptr<QVTitleView> weak = view;
    view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tap();
    }));
    return view;
}

QVTitleView::QVTitleView(const ui::Rect& frame)
    : ui::View(frame),
      lbTitle_(std::make_shared<ui::Label>()),
      imageView_(std::make_shared<ui::ImageView>(ui::Image::named("flow_arrow"))) {
    const double w = frame.size.width;
    const double h = frame.size.height;
    // The 12x7 arrow spans from 20 to 8 points short of the right edge and is centred vertically;
    // the label stops 20 points short of the edge, leaving that space for it.
    imageView_->setFrame({w - 20, (h - 7) / 2, 12, 7});
    addSubview(imageView_);
    lbTitle_->setFrame({4, 0, w - 24, h});
    lbTitle_->setTextAlignment(ui::TextAlignment::center);
    lbTitle_->setFont(ui::Font::system(14));
    lbTitle_->setTextColor(StringColor::qv_colorWithHexString("#323232"));
    addSubview(lbTitle_);
}

void QVTitleView::setTitle(std::string title) {
    title_ = std::move(title);
    lbTitle_->setText(title_);
}

void QVTitleView::turnArrow(const ui::AffineTransform& to) {
    setUserInteractionEnabled(false);
    auto arrow = imageView_;
    // Touches come back in the completion through a weak pointer, so a released view is left
    // alone.
    std::weak_ptr<ui::View> weak = sharedSelf();
    ui::View::animate(
        flipDuration, [arrow, to] { arrow->setTransform(to); },
        [weak](bool) {
            if (auto self = weak.lock()) self->setUserInteractionEnabled(true);
        });
}

void QVTitleView::tap() {
    // From type 1 the arrow is set to an absolute rotation of -pi. From type 0 it is turned by pi
    // from whatever transform it has.
    if (type_ == 1) {
        type_ = 0;
        turnArrow(ui::AffineTransform::rotation(-std::numbers::pi));
    } else {
        type_ = 1;
        turnArrow(imageView_->transform().rotated(std::numbers::pi));
    }
    if (block_) {
        // The block is called through a copy, so it survives being replaced from inside itself.
        auto block = block_;
        block();
    }
}

void QVTitleView::updateTitle(std::string title) {
    setTitle(std::move(title));
    // This turns the arrow by pi from its current transform and sets type 1, whatever the type was
    // before.
    turnArrow(imageView_->transform().rotated(std::numbers::pi));
    type_ = 1;
}
