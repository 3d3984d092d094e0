/*
 * Builds and runs the modal dialog. create() makes it its own delegate and subscribes it to
 * keyboard notifications. show() assembles the box around the content view and fades it in over a
 * dimmed screen, and close() animates it out and detaches it. Layout is computed in an order that
 * matters: countScreenSize() fixes the button row's height and the screen size, then
 * countDialogSize() and boxFrame() read them. A button tap goes through
 * alertViewButtonTouchUpInside(Control&), which tells the delegate and then the block; the default
 * delegate closes the dialog.
 */
#include "shell/views/QVRulesAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr ui::Color lineGrey{198 / 255.0, 198 / 255.0, 198 / 255.0, 1};
constexpr ui::Color titleColour{20 / 255.0, 0, 128 / 255.0, 1};

} // namespace

// The self-delegation is a weak pointer, so it does not keep the dialog alive. observeKeyboard()
// takes sharedSelf(), so it runs here, after make_shared has put the dialog in a shared_ptr, and
// not in the constructor.
std::shared_ptr<QVRulesAlertView> QVRulesAlertView::create() {
    auto dialog = std::make_shared<QVRulesAlertView>();
    dialog->delegate_ = dialog;
    dialog->observeKeyboard();
    return dialog;
}

// With a null parentView this is just create(): the frame stays the screen's bounds, and show()
// attaches the dialog to the first window.
std::shared_ptr<QVRulesAlertView> QVRulesAlertView::create(const std::shared_ptr<ui::View>& parentView) {
    auto dialog = create();
    if (parentView) {
        dialog->setFrame(parentView->frame());
        dialog->parentView_ = parentView;
    }
    return dialog;
}

QVRulesAlertView::QVRulesAlertView() : ui::View(ui::Rect{{0, 0}, ui::Screen::main().bounds().size}) {}

// Drops the keyboard subscriptions added in observeKeyboard(), which are keyed by this pointer.
QVRulesAlertView::~QVRulesAlertView() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void QVRulesAlertView::observeKeyboard() {
    auto self = std::static_pointer_cast<QVRulesAlertView>(sharedSelf());
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(self, ui::Keyboard::willShowNotification, &QVRulesAlertView::keyboardWillShow);
    center.addObserver(self, ui::Keyboard::willHideNotification, &QVRulesAlertView::keyboardWillHide);
}

// Must run before countDialogSize() and boxFrame(), which read the values set here. With no titles
// the button row and its divider collapse to zero height; otherwise they are 40 points and 1
// point.
void QVRulesAlertView::countScreenSize() {
    buttonHeight_ = buttonTitles_.empty() ? 0 : buttonHeightWithTitles;
    buttonSpacerHeight_ = buttonTitles_.empty() ? 0 : 1;
    screenSize_ = ui::Screen::main().bounds().size;
}

// Content plus button row plus divider: the default 300x150 content with titles gives 300 by 191.
// With no container view the content counts as zero.
ui::Size QVRulesAlertView::countDialogSize() const {
    const ui::Size content = containerView_ ? containerView_->frame().size : ui::Size{};
    return {content.width, content.height + buttonHeight_ + buttonSpacerHeight_};
}

// Centres the box in the part of the screen above the keyboard. For example, a 375x667 screen and
// a 300x191 box give x 37.5 and y 238 with no keyboard; a 260-point keyboard moves y to 108.
ui::Rect QVRulesAlertView::boxFrame(double keyboardHeight) const {
    const ui::Size d = countDialogSize();
    return {(screenSize_.width - d.width) / 2, (screenSize_.height - keyboardHeight - d.height) / 2, d.width,
            d.height};
}

std::shared_ptr<ui::View> QVRulesAlertView::createContainerView() {
    // A 300x150 content view is made only when the caller set none.
    if (!containerView_) containerView_ = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 150});
    countScreenSize();
    const ui::Size d = countDialogSize();
    setFrame({{0, 0}, screenSize_});

    // The box is first placed as if there were no keyboard; the keyboard handlers move it later.
    auto box = std::make_shared<ui::View>(boxFrame(0));
    box->layer().setGradientColors({ui::Color::white(218 / 255.0), ui::Color::white(233 / 255.0),
                                    ui::Color::white(218 / 255.0)});
    box->layer().setCornerRadius(cornerRadius);
    box->layer().setBorderColor(lineGrey);
    box->layer().setBorderWidth(1);
    box->layer().setShadowColor(ui::Color::blackColor());
    box->layer().setShadowRadius(12);
    box->layer().setShadowOpacity(0.1);
    box->layer().setShadowOffset({-6, -6});
    box->layer().setShadowPath(ui::Layer::RoundedRect{box->bounds(), cornerRadius});

    // The divider sits just above the button row. In a 191-point box it is at y 150 and 1 point
    // tall; with no titles it has zero height.
    auto line = std::make_shared<ui::View>(
        ui::Rect{0, d.height - buttonHeight_ - buttonSpacerHeight_, d.width, buttonSpacerHeight_});
    line->setBackgroundColor(lineGrey);
    box->addSubview(line);
    box->addSubview(containerView_);
    addButtonsToView(*box);
    return box;
}

void QVRulesAlertView::addButtonsToView(ui::View& box) {
    if (buttonTitles_.empty()) return;
    const ui::Size d = countDialogSize();
    // The width is split evenly: two titles in a 300-point box make two 150-point buttons, at x 0
    // and x 150.
    const double width = d.width / static_cast<double>(buttonTitles_.size());
    std::weak_ptr<QVRulesAlertView> weak = std::static_pointer_cast<QVRulesAlertView>(sharedSelf());
    for (std::size_t i = 0; i < buttonTitles_.size(); ++i) {
        auto button = std::make_shared<ui::Button>(
            ui::Rect{static_cast<double>(i) * width, d.height - buttonHeight_, width, buttonHeight_});
        // The tag is the button's index, and it is what the delegate and the block receive.
        button->setTag(static_cast<std::int64_t>(i));
        button->setTitle(buttonTitles_[i], ui::controlStateNormal);
        button->setTitleColor(titleColour, ui::controlStateNormal);
        button->setTitleColor(ui::Color::white(0.2, 0.5), ui::controlStateHighlighted);
        button->titleLabel()->setFont(ui::Font::boldSystem(14));
        button->layer().setCornerRadius(cornerRadius);
        // The action holds a weak pointer, so buttons kept among the dialog's subviews do not keep
        // the dialog alive.
        button->addAction(ui::controlEventTouchUpInside, [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->alertViewButtonTouchUpInside(sender);
        });
        box.addSubview(std::move(button));
    }
}

// The box starts at half opacity and 1.3 times its size over a clear background, then animates to
// full size and full opacity over a 40% black dim.
void QVRulesAlertView::show() {
    auto self = std::static_pointer_cast<QVRulesAlertView>(sharedSelf());
    dialogView_ = createContainerView();
    const double scale = ui::Screen::main().scale();
    dialogView_->layer().setShouldRasterize(true);
    dialogView_->layer().setRasterizationScale(scale);
    layer().setShouldRasterize(true);
    layer().setRasterizationScale(scale);
    dialogView_->setAlpha(0.5);
    dialogView_->setTransform(ui::AffineTransform::scale(1.3, 1.3));
    setBackgroundColor(ui::Color::white(0, 0));
    addSubview(dialogView_);

    // If the parent has been released, the dialog falls back to the first application window. With
    // no windows at all, it is never attached.
    if (auto parent = parentView()) {
        parent->addSubview(self);
    } else {
        setFrame({{0, 0}, frame().size});
        const auto windows = ui::Application::shared().windows();
        if (!windows.empty()) windows.front()->addSubview(self);
    }

    auto box = dialogView_;
    // The strong capture keeps the dialog alive until the animation has run.
    ui::View::animate(animationDuration, 0, {}, [self, box] {
        self->setBackgroundColor(ui::Color::white(0, 0.4));
        box->setAlpha(1);
        box->setTransform(ui::AffineTransform::identity());
    });
}

// With no box (show() never ran), close() only detaches the dialog. Otherwise the box snaps to
// full opacity and the identity transform, then shrinks to 0.6 of the transform it had when
// closing, while the box and the dim fade out.
void QVRulesAlertView::close() {
    auto self = std::static_pointer_cast<QVRulesAlertView>(sharedSelf());
    auto box = dialogView_;
    if (!box) {
        removeFromSuperview();
        return;
    }
    const ui::AffineTransform current = box->transform();
    box->setTransform(ui::AffineTransform::identity());
    box->setAlpha(1);
    ui::View::animate(
        animationDuration, 0, {},
        [self, box, current] {
            self->setBackgroundColor(ui::Color::white(0, 0));
            box->setTransform(current.scaled(0.6, 0.6));
            box->setAlpha(0);
        },
        [self](bool) {
            // The subviews are copied first, because removing each child changes the list.
            const auto children = self->subviews();
            for (const auto& child : children) child->removeFromSuperview();
            self->removeFromSuperview();
        });
}

void QVRulesAlertView::alertViewButtonTouchUpInside(ui::Control& button) {
    // self keeps the dialog alive while the delegate and the block run, even if one of them closes
    // it or drops the last outside reference.
    auto self = std::static_pointer_cast<QVRulesAlertView>(sharedSelf());
    const std::int64_t index = button.tag();
    if (auto d = delegate()) d->alertViewButtonTouchUpInside(*this, index);
    if (onButtonTouchUpInside_) {
        // The block is called through a copy, so it survives being replaced from inside itself.
        auto block = onButtonTouchUpInside_;
        block(*this, index);
    }
}

// The default delegate's answer: any button closes the dialog.
void QVRulesAlertView::alertViewButtonTouchUpInside(QVRulesAlertView&, std::int64_t) { close(); }

void QVRulesAlertView::keyboardWillShow(const base::Notification& notification) {
    // This does nothing until show() has built the box. The keyboard height is read from the
    // notification's begin frame.
    if (!dialogView_) return;
    const double keyboardHeight = ui::Keyboard::frameFrom(notification, ui::Keyboard::frameBeginKey).size.height;
    auto box = dialogView_;
    const ui::Rect to = boxFrame(keyboardHeight);
    ui::View::animate(animationDuration, 0, {}, [box, to] { box->setFrame(to); });
}

void QVRulesAlertView::keyboardWillHide(const base::Notification&) {
    if (!dialogView_) return;
    auto box = dialogView_;
    // Returns the box to the centre of the full screen.
    const ui::Rect to = boxFrame(0);
    ui::View::animate(animationDuration, 0, {}, [box, to] { box->setFrame(to); });
}
