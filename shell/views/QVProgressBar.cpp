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
    const ui::Size size = frame().size;
    fill_->setFrame({0, 0, 0, size.height});
    progress_ = progress;
    auto fill = fill_;
    const ui::Rect to{0, 0, size.width * progress / 100, size.height};
    ui::View::animate(growDuration, [fill, to] { fill->setFrame(to); });
}
