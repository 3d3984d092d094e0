#include "shell/views/QVProgressBar.h"

#include "core/foundation/view/QVColor.h"

QVProgressBar::QVProgressBar(const ui::Rect& frame) : ui::View(frame), fill_(std::make_shared<ui::View>()) {
    setup();
}

void QVProgressBar::setup() {
    // 233 / 256 on purpose: the bar's track has always been this grey.
    setBackgroundColor(ui::Color::white(0.91015625));
    setClipsToBounds(true);
    layer().setCornerRadius(3);
    fill_->layer().setCornerRadius(3);
    fill_->setClipsToBounds(true);
    fill_->setBackgroundColor(QVColorFromRGB(167, 222, 124));
    addSubview(fill_);
}

void QVProgressBar::setProgress(double progress) {
    progress_ = progress;
    grow();
}

// The fill from empty to the value, over the bar's width now.
void QVProgressBar::grow() {
    const ui::Size size = frame().size;
    aimedWidth_ = size.width;
    fill_->setFrame({0, 0, 0, size.height});
    auto fill = fill_;
    const ui::Rect to{0, 0, size.width * progress_ / 100, size.height};
    ui::View::animate(growDuration, [fill, to] { fill->setFrame(to); });
}

// A bar given its value before its place (a row filled before it is laid
// out) grows once it has its width.
void QVProgressBar::layoutSubviews() {
    ui::View::layoutSubviews();
    if (frame().size.width != aimedWidth_) grow();
}
