/*
 * Lays out and animates the picker sheet. viewDidLoad fills the view with a clear background
 * button and parks the confirm button and the picker just below the bottom edge. showWithAnimated
 * and hideWithAnimated both go through slide, which animates the two frames and the view's
 * background colour over animationDuration, whatever the animated flag says. viewWillDisappear
 * turns touches back on for the presenting view.
 */
#include "shell/views/QVPickerContainerViewController.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"

namespace {

constexpr ui::Color confirmBlue{51 / 255.0, 48 / 255.0, 146 / 255.0, 1};

} // namespace

QVPickerContainerViewController::QVPickerContainerViewController()
    : backgroundButton_(std::make_shared<ui::Button>(ui::Button::Type::custom)),
      okButton_(std::make_shared<ui::Button>(ui::Button::Type::custom)),
      pickerView_(std::make_shared<ui::PickerView>()) {}

void QVPickerContainerViewController::viewDidLoad() {
    auto root = view();
    const ui::Rect b = root->bounds();
    const double w = b.size.width;
    const double h = b.size.height;
    root->setBackgroundColor(ui::Color::clearColor());
    backgroundButton_->setBackgroundColor(ui::Color::clearColor());
    backgroundButton_->setFrame(b);
    okButton_->setBackgroundColor(confirmBlue);
    okButton_->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    okButton_->setTitle(base::localized("str_confirm"), ui::controlStateNormal);
    // y = h puts the button below the visible area until show slides it up.
    okButton_->setFrame({0, h, w, buttonHeight});
    pickerView_->setBackgroundColor(ui::Color::groupTableViewBackgroundColor());
    // The picker is parked 260 tall, and a slide resizes it to pickerHeight.
    pickerView_->setFrame({0, h, w, 260});
    root->addSubview(backgroundButton_);
    root->addSubview(okButton_);
    root->addSubview(pickerView_);
}

void QVPickerContainerViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (auto presenter = presentingViewController())
        if (auto below = presenter->viewIfLoaded()) below->setUserInteractionEnabled(true);
}

void QVPickerContainerViewController::showWithAnimated(bool, Completion completion) {
    const ui::Size size = view()->bounds().size;
    // On a 568-high view the confirm button goes to y 308 and the picker to 352, so the picker
    // ends at the bottom edge.
    slide({0, size.height - pickerHeight - buttonHeight, size.width, buttonHeight},
          {0, size.height - pickerHeight, size.width, pickerHeight}, ui::Color::white(0.5, 0.5), std::move(completion));
}

void QVPickerContainerViewController::hideWithAnimated(bool, Completion completion) {
    const ui::Size size = view()->bounds().size;
    // The button sits at the bottom edge with the picker below it, so both are off screen.
    slide({0, size.height, size.width, buttonHeight}, {0, size.height + buttonHeight, size.width, pickerHeight},
          ui::Color::clearColor(), std::move(completion));
}

void QVPickerContainerViewController::slide(const ui::Rect& okFrame, const ui::Rect& pickerFrame,
                                            const ui::Color& background, Completion completion) {
    auto root = view();
    // The background button is reset to the current bounds on each slide, so the tap area follows
    // a view resized after loading.
    backgroundButton_->setFrame(root->bounds());
    // Local copies let the animation block keep the views alive without capturing this.
    auto ok = okButton_;
    auto picker = pickerView_;
    ui::View::animate(
        animationDuration,
        [root, ok, picker, okFrame, pickerFrame, background] {
            ok->setFrame(okFrame);
            picker->setFrame(pickerFrame);
            root->setBackgroundColor(background);
        },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}
