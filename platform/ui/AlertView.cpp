/*
 * Shows modal alerts from one shared window at alert level. show pushes the alert onto a
 * process-wide stack that owns it and hides the older ones; dismissal pops it, uncovers the one
 * beneath, and hides the window once the stack is empty. Buttons are rebuilt from the title list
 * whenever it changes. OverlayHold decides whether show displays now or queues, and dismissAll
 * hands alerts that must be answered back to it.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/AlertBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OverlayHold.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {
namespace {

// The stack is the only strong owner of shown alerts; the window is made on first show and
// afterwards only hidden when empty.
struct AlertStack {
    std::shared_ptr<Window> window;
    std::vector<std::shared_ptr<AlertView>> alerts; // oldest first
};

AlertStack& stack() {
    static AlertStack s;
    return s;
}

constexpr double boxWidth = 270;
constexpr double buttonHeight = 44;

} // namespace

// Starts out screen-sized over a translucent black backdrop; show resizes it to the window's
// bounds.
AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : View(Screen::main().bounds()),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)),
      box_(std::make_shared<AlertBox>()),
      titleLabel_(std::make_shared<Label>()),
      messageLabel_(std::make_shared<Label>()) {
    setBackgroundColor(Color::white(0, 0.4));
    box_->setBackgroundColor(Color::white(0.97));
    box_->layer().setCornerRadius(7);
    titleLabel_->setFont(Font::boldSystem(17));
    titleLabel_->setTextAlignment(TextAlignment::center);
    titleLabel_->setNumberOfLines(0); // a long title wraps, as the message does
    titleLabel_->setText(title_.value_or(""));
    // A missing or empty title hides the label, and layoutSubviews then leaves it out.
    titleLabel_->setHidden(!title_ || title_->empty());
    messageLabel_->setFont(Font::system(13));
    messageLabel_->setTextAlignment(TextAlignment::center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_.value_or(""));
    messageLabel_->setHidden(!message_ || message_->empty());
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    addSubview(box_);
    if (cancelButtonTitle) {
        titles_.push_back(std::move(*cancelButtonTitle));
        // The cancel title is always pushed first, so a cancel button is index 0.
        cancelIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) titles_.push_back(std::move(other));
    rebuildButtons();
}

AlertView::~AlertView() = default;

std::int64_t AlertView::addButtonWithTitle(std::string title) {
    titles_.push_back(std::move(title));
    // Every button is recreated, so Button pointers taken earlier from buttonAtIndex are no longer
    // in the box.
    rebuildButtons();
    return numberOfButtons() - 1;
}

std::optional<std::string> AlertView::buttonTitleAtIndex(std::int64_t index) const {
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return titles_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Button> AlertView::buttonAtIndex(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void AlertView::rebuildButtons() {
    for (const auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto button = std::make_shared<Button>(Button::Type::system);
        button->setTitle(titles_[i], controlStateNormal);
        if (static_cast<std::int64_t>(i) == cancelIndex_) button->titleLabel()->setFont(Font::boldSystem(17));
        else button->titleLabel()->setFont(Font::system(17));
        // The tag and the index the action reports are both the button's position in titles_ at
        // build time.
        button->setTag(static_cast<std::int64_t>(i));
        // The button finds its alert through the tree (button, box, alert),
        // so a button that has left its alert presses nothing.
        button->addAction(controlEventTouchUpInside, [i](Control& sender) {
            View* box = sender.superview();
            if (auto alert = dynamic_cast<AlertView*>(box ? box->superview() : nullptr))
                alert->pressed(static_cast<std::int64_t>(i));
        });
        box_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    setNeedsLayout();
}

// Title, message, then the buttons: side by side when there are two, one
// under the other otherwise.
void AlertView::layoutSubviews() {
    const Rect b = bounds();
    double y = 20;
    // Title and message are as high as their lines at the box's width.
    const double textWidth = boxWidth - 32;
    if (!titleLabel_->isHidden()) {
        const double h = std::max(22.0, titleLabel_->sizeThatFits({textWidth, 0}).height);
        titleLabel_->setFrame({16, y, textWidth, h});
        y += h + 4;
    }
    if (!messageLabel_->isHidden()) {
        const double h = std::max(16.0, messageLabel_->sizeThatFits({textWidth, 0}).height);
        messageLabel_->setFrame({16, y, textWidth, h});
        y += h + 4;
    }
    y += 16;
    if (buttons_.size() == 2) {
        buttons_[0]->setFrame({0, y, boxWidth / 2, buttonHeight});
        buttons_[1]->setFrame({boxWidth / 2, y, boxWidth / 2, buttonHeight});
        y += buttonHeight;
    } else {
        for (const auto& button : buttons_) {
            button->setFrame({0, y, boxWidth, buttonHeight});
            y += buttonHeight;
        }
    }
    box_->setFrame({(b.size.width - boxWidth) / 2, (b.size.height - y) / 2, boxWidth, y});
}

void AlertView::show() {
    // Showing an alert that is already up does nothing.
    if (visible_) return;
    auto self = std::static_pointer_cast<AlertView>(sharedSelf());
    // An alert not owned by a shared_ptr is never shown; one that OverlayHold::waits takes stays
    // off screen for now.
    if (!self || OverlayHold::waits(self)) return;
    auto& s = stack();
    if (!s.window) {
        s.window = std::make_shared<Window>();
        s.window->setWindowLevel(Window::levelAlert);
    }
    // Only the newest alert is visible; the older ones stay in the stack hidden.
    for (const auto& older : s.alerts) older->setHidden(true);
    s.alerts.push_back(self);
    visible_ = true;
    setFrame(s.window->bounds());
    s.window->addSubview(self);
    s.window->makeKeyAndVisible();
}

// The animated flag is ignored, and the delegate hears only alertViewDidDismiss.
void AlertView::dismissWithClickedButtonIndex(std::int64_t index, bool) { dismiss(index, false); }

void AlertView::pressed(std::int64_t index) { dismiss(index, true); }

void AlertView::dismiss(std::int64_t index, bool tellDelegate) {
    if (!visible_) {
        // Not shown yet: it is not to be shown any more.
        OverlayHold::forget(*this);
        return;
    }
    auto self = std::static_pointer_cast<AlertView>(sharedSelf()); // the stack held the last owner, maybe
    // The delegate may dismiss the alert from this call. That inner dismiss has then already sent
    // alertViewDidDismiss, and the check below keeps it from being sent twice.
    if (tellDelegate)
        if (auto d = delegate()) d->alertViewClickedButton(*this, index);
    if (!visible_) return; // the delegate dismissed it already
    takeOff();
    if (auto d = delegate()) d->alertViewDidDismiss(*this, index);
}

void AlertView::takeOff() {
    auto self = std::static_pointer_cast<AlertView>(sharedSelf());
    visible_ = false;
    auto& s = stack();
    // Erasing by pointer removes this alert wherever it sits in the stack, not only from the top.
    std::erase(s.alerts, self);
    removeFromSuperview();
    // With no alerts left the shared window is hidden, not destroyed.
    if (!s.alerts.empty())
        s.alerts.back()->setHidden(false);
    else if (s.window)
        s.window->setHidden(true);
}

// Returns a copy, so callers may dismiss alerts while iterating it.
std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return stack().alerts; }

std::shared_ptr<AlertView> AlertView::frontAlert() {
    const auto& alerts = stack().alerts;
    return alerts.empty() ? nullptr : alerts.back();
}

void AlertView::dismissAll() {
    // A copy, because each dismiss erases from the stack.
    auto alerts = stack().alerts;
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
        // Without a hold every alert is dismissed with its cancel index (−1 when it has none);
        // with a hold only those not marked mustBeAnswered are.
        if (!(*it)->mustBeAnswered() || !OverlayHold::isHeld()) (*it)->dismiss((*it)->cancelButtonIndex(), false);
    }
    // What must be answered waits, in the order it was shown.
    for (const auto& alert : alerts) {
        // Only held must-answer alerts survive the first loop; they leave the screen silently and
        // go back to OverlayHold oldest first.
        if (!alert->isVisible()) continue;
        alert->takeOff();
        OverlayHold::waits(alert);
    }
}

void AlertView::resetForTesting() {
    auto& s = stack();
    auto alerts = std::move(s.alerts);
    s.alerts.clear();
    for (const auto& alert : alerts) {
        // visible_ is cleared directly, so no delegate hears anything.
        alert->visible_ = false;
        alert->removeFromSuperview();
    }
    if (s.window) s.window->setHidden(true);
    // Dropping the window makes the next show create a fresh one.
    s.window.reset();
    OverlayHold::resetForTesting();
}

} // namespace ui
