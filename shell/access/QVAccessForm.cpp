/*
 * Builds the widgets that the access forms share and the handling of their verification-code
 * replies and password checks. Each form row is made by addField, a white row view holding a
 * hairline and the field. The clear, show and code buttons then read their place from that row
 * through the field's superview, so they must be added after addField has put the field into its
 * row. A code request's reply goes through showCodeReply, and each countdown tick through
 * showCountdown, both acting on the button from addCodeButton.
 */
#include "shell/access/QVAccessForm.h"

#include "shell/access/QVTextField.h"
#include "shell/views/QVButtonBackground.h"

#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <fmt/printf.h>

#include <exception>

namespace {

constexpr double kSmallButton = QVAccessForm::kSmallButton;

// The frame of a small button in the field's row, `slot` places from the right.
ui::Rect smallButtonFrame(const QVTextField& field, int slot) {
    const ui::Rect row = field.superview() ? field.superview()->frame() : field.frame();
    const double x = row.size.width - QVAccessForm::kMargin - kSmallButton * (slot + 1);
    return {x, (row.size.height - kSmallButton) / 2, kSmallButton, kSmallButton};
}

// The button joins the field's row only when the field has one; otherwise it is returned without a
// parent.
std::shared_ptr<ui::Button> addSmallButton(const QVTextField& field, std::int64_t tag, int slot) {
    auto button = std::make_shared<ui::Button>(smallButtonFrame(field, slot));
    button->setTag(tag);
    if (auto row = field.superview()) row->addSubview(button);
    return button;
}

} // namespace

std::shared_ptr<QVTextField> QVAccessForm::addField(ui::View& parent, double y, double width,
                                                    const char* placeholderKey, std::int64_t tag, bool secure,
                                                    double rightSpace) {
    auto row = std::make_shared<ui::View>(ui::Rect{0, y, width, kRowHeight});
    row->setBackgroundColor(ui::Color::whiteColor());
    // The hairline starts at the margin and runs to the row's right edge, half a point tall at the
    // row's bottom.
    auto line = std::make_shared<ui::View>(ui::Rect{kMargin, kRowHeight - 0.5, width - kMargin, 0.5});
    line->setBackgroundColor(QVColorFromHex(0xd8d8d8));
    row->addSubview(line);

    // For width 320 and the default rightSpace 30: 320 - 30 - 30 = 260, so the field ends at x
    // 275, where the slot 0 button begins.
    const double fieldWidth = width - 2 * kMargin - rightSpace;
    auto field = std::make_shared<QVTextField>(ui::Rect{kMargin, 0, fieldWidth, kRowHeight});
    field->setTag(tag);
    field->setFont(ui::Font::system(15));
    field->setPlaceholder(base::localized(placeholderKey));
    field->setSecureTextEntry(secure);
    row->addSubview(field);
    parent.addSubview(row);
    return field;
}

std::shared_ptr<ui::Button> QVAccessForm::addClearButton(const QVTextField& field, std::int64_t tag, int slot) {
    auto button = addSmallButton(field, tag, slot);
    button->setImage(ui::Image::named("input_clear"), ui::controlStateNormal);
    // Stays hidden until showClearButton sees text in the field.
    button->setHidden(true);
    return button;
}

std::shared_ptr<ui::Button> QVAccessForm::addShowButton(const QVTextField& field, std::int64_t tag, int slot) {
    auto button = addSmallButton(field, tag, slot);
    button->setImage(ui::Image::named("hide"), ui::controlStateNormal);
    // The selected state stands for shown text; toggleMasking flips it.
    button->setImage(ui::Image::named("show"), ui::controlStateSelected);
    return button;
}

std::shared_ptr<ui::Button> QVAccessForm::addMainButton(ui::View& parent, double y, double width,
                                                        const char* titleKey) {
    // Inset by the margin on both sides, 44 points tall.
    auto button = std::make_shared<ui::Button>(ui::Rect{kMargin, y, width - 2 * kMargin, 44});
    button->setTitle(base::localized(titleKey), ui::controlStateNormal);
    button->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    button->setBackgroundImage(QVButtonBackground::named("button_all"), ui::controlStateNormal);
    button->setBackgroundImage(QVButtonBackground::named("Button-gray"), ui::controlStateDisabled);
    button->titleLabel()->setFont(ui::Font::system(17));
    parent.addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> QVAccessForm::addLinkButton(ui::View& parent, const ui::Rect& frame,
                                                        const char* titleKey) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(base::localized(titleKey), ui::controlStateNormal);
    button->setTitleColor(QVColorFromRGB(51, 48, 146), ui::controlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(14));
    parent.addSubview(button);
    return button;
}

std::shared_ptr<ui::Label> QVAccessForm::addLabel(ui::View& parent, const ui::Rect& frame, const char* textKey) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(base::localized(textKey));
    label->setFont(ui::Font::system(13));
    label->setTextColor(QVColorFromHex(0x555555));
    parent.addSubview(label);
    return label;
}

void QVAccessForm::resignKeyboardOnTap(ui::View& root) {
    // The recognizer ends editing on the view it is attached to, so any field under root gives up
    // the keyboard.
    root.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer& tap) {
        if (auto* view = tap.view()) view->endEditing(true);
    }));
}

void QVAccessForm::toggleMasking(ui::Button& showButton, QVTextField& field) {
    // The selection is flipped first, so the masking set below follows the new state: selected
    // means unmasked.
    showButton.setSelected(!showButton.isSelected());
    field.setEnabled(false);
    field.setSecureTextEntry(!showButton.isSelected());
    field.setEnabled(true);
}

void QVAccessForm::showClearButton(ui::Button& clearButton, const QVTextField& field) {
    clearButton.setHidden(field.text().empty());
}

std::shared_ptr<ui::Button> QVAccessForm::addCodeButton(const QVTextField& field) {
    // For a 320 by 50 row: x = 320 - 15 - 110 = 195 and y = (50 - 32) / 2 = 9.
    const ui::Rect row = field.superview() ? field.superview()->frame() : field.frame();
    auto button = std::make_shared<ui::Button>(
        ui::Rect{row.size.width - kMargin - kCodeButtonWidth, (row.size.height - 32) / 2, kCodeButtonWidth, 32});
    button->setTitle(base::localized("str_get_verifycode"), ui::controlStateNormal);
    // The disabled title matches the normal one, so the button reads the same while disabled
    // before any countdown has started.
    button->setTitle(base::localized("str_get_verifycode"), ui::controlStateDisabled);
    button->setTitleColor(QVColorFromRGB(216, 58, 48), ui::controlStateNormal);
    button->setTitleColor(QVColorFromHex(0xaaaaaa), ui::controlStateDisabled);
    button->titleLabel()->setFont(ui::Font::system(13));
    button->layer().setBorderWidth(0.5);
    button->layer().setCornerRadius(4);
    if (auto parent = field.superview()) parent->addSubview(button);
    return button;
}

std::string QVAccessForm::countdownTitle(std::int64_t secondsLeft) {
    // If fmt cannot apply the localized format to the number, it throws, and the bare number
    // becomes the title.
    try {
        return fmt::sprintf(base::localized("fmt_verifycode_countdown"), secondsLeft);
    } catch (const std::exception&) {
        return std::to_string(secondsLeft);
    }
}

void QVAccessForm::showCountdown(ui::Button& codeButton, std::int64_t secondsLeft) {
    // The title is set on every tick. At 0, or below 0, the button is enabled again and its
    // disabled title is reset.
    codeButton.setTitle(countdownTitle(secondsLeft), ui::controlStateDisabled);
    if (secondsLeft > 0) return;
    codeButton.setEnabled(true);
    codeButton.setTitle(base::localized("str_get_verifycode"), ui::controlStateDisabled);
}

void QVAccessForm::showCodeReply(const base::Notification& notification, QVOwnRequests& codes,
                                 ui::Button& codeButton, QVUserModel* userModel,
                                 const std::shared_ptr<CountdownTimerMonitor>& monitor) {
    // Only a reply that this form's codes accept goes on.
    if (!codes.take(notification)) return;
    // The button is enabled before the result is read, so a failed reply leaves it tappable.
    codeButton.setEnabled(true);
    const auto result = resultOf(notification);
    if (!succeeded(result)) {
        toastFailure(result, "hint_alert_getverifycode_error");
        return;
    }
    QVToast::show(base::localized("hint_verifycode_succeed"));
    // Without a model no countdown delegate is set.
    if (userModel) userModel->setDelegate(monitor);
    // Until the first tick, the disabled button reads the plain request title.
    codeButton.setTitle(base::localized("str_get_verifycode"), ui::controlStateDisabled);
    codeButton.setEnabled(false);
}

bool QVAccessForm::newPasswordError(QVTextField& password, const QVTextField& repeated) {
    // Either check on the field reporting an error ends here with true, before the two texts are
    // compared.
    if (password.spacingCheckout() || password.passwordFormateError()) return true;
    if (password.text() == repeated.text()) return false;
    QVToast::show(base::localized("hint_alert_password_diff"));
    return true;
}

std::shared_ptr<RequestResult> QVAccessForm::resultOf(const base::Notification& notification) {
    // Null when the notice has no object or its object is not a RequestResult.
    return std::dynamic_pointer_cast<RequestResult>(notification.object);
}

void QVAccessForm::toastFailure(const std::shared_ptr<RequestResult>& result, const char* fallbackKey) {
    // A null result or an empty message both fall back to the key's text.
    const bool hasMessage = result && !QVTextUtils::isEmpty(result->message);
    QVToast::show(hasMessage ? result->message : base::localized(fallbackKey));
}
