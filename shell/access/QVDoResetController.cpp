/*
 * Builds the reset form with `QVAccessForm` helpers: a code field with its code button, and two
 * password fields, each with a clear and a show button, tagged by `kCodeTag`, `kPasswordTag` and
 * `kCheckPasswordTag`. Button handlers branch on the sender's tag to find their field. Two
 * notifications deliver the replies to code requests and to the reset. They are registered in
 * `viewDidLoad` and removed in the destructor. `reset_` holds the id of the reset on its way: it
 * blocks a second reset, keeps the complete button disabled, and filters replies. `codes_` records
 * the code requests sent from here. `phoneNumber_` must be set before either request, since both
 * send it.
 */
#include "shell/access/QVDoResetController.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace Name = QVNotificationName;

QVDoResetController::QVDoResetController() = default;

// Pairs with the two `addObserver` calls in `viewDidLoad`.
QVDoResetController::~QVDoResetController() { QVNotificationHelper::removeObserver(this); }

void QVDoResetController::viewDidLoad() {
    auto self = std::static_pointer_cast<QVDoResetController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVDoResetController::onUserReset, Name::user_resetpassword);
    QVNotificationHelper::addObserver(self, &QVDoResetController::onGetVerifyCode, Name::get_verifycode);
    prepareUI();
}

void QVDoResetController::prepareUI() {
    auto self = std::static_pointer_cast<QVDoResetController>(sharedSelf());
    setTitle(base::localized("str_title_reset_check"));
    auto root = view();
    root->setBackgroundColor(QVColorFromRGB(244, 244, 244));
    // Widths come from the main screen, not from the view's bounds.
    const double width = ui::Screen::main().bounds().size.width;
    const double row = QVAccessForm::kRowHeight, small = QVAccessForm::kSmallButton;

    titleLabel_ = QVAccessForm::addLabel(*root, {QVAccessForm::kMargin, 8, width - 2 * QVAccessForm::kMargin, 36},
                                         "hint_input_reset_title");
    titleLabel_->setNumberOfLines(2);
    // The code field leaves room for the code button. The password fields leave two small buttons'
    // width, for clear and show.
    verifyCode_ = QVAccessForm::addField(*root, 50, width, "hint_input_reset_verifycode_placeholder", kCodeTag, false,
                                         QVAccessForm::kCodeButtonWidth);
    verifyCode_->setKeyboardType(ui::KeyboardType::numberPad);
    passWord_ = QVAccessForm::addField(*root, 50 + row, width, "hint_input_regist_password", kPasswordTag, true,
                                       2 * small);
    checkPassWord_ = QVAccessForm::addField(*root, 50 + 2 * row, width, "hint_input_reset_newpassword",
                                            kCheckPasswordTag, true, 2 * small);
    codeButton_ = QVAccessForm::addCodeButton(*verifyCode_);
    codeButton_->addTarget(self, &QVDoResetController::getVerifyCode, ui::controlEventTouchUpInside);
    deletePassword_ = QVAccessForm::addClearButton(*passWord_, kPasswordTag, 1);
    deleteCheckPassword_ = QVAccessForm::addClearButton(*checkPassWord_, kCheckPasswordTag, 1);
    showPassword_ = QVAccessForm::addShowButton(*passWord_, kPasswordTag);
    showCheckPassword_ = QVAccessForm::addShowButton(*checkPassWord_, kCheckPasswordTag);
    // These buttons carry their field's tag, which is how `deleteText` and `showPassword` find the
    // field.
    for (const auto& button : {deletePassword_, deleteCheckPassword_})
        button->addTarget(self, &QVDoResetController::deleteText, ui::controlEventTouchUpInside);
    for (const auto& button : {showPassword_, showCheckPassword_})
        button->addTarget(self, &QVDoResetController::showPassword, ui::controlEventTouchUpInside);
    for (const auto& field : {verifyCode_, passWord_, checkPassWord_})
        field->addTarget(self, &QVDoResetController::textFieldChange, ui::controlEventEditingChanged);
    passWord_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));

    // Sits below the three rows plus 30: y = 50 + 3 × row height + 30.
    registButton_ = QVAccessForm::addMainButton(*root, 50 + 3 * row + 30, width, "str_complete");
    registButton_->setEnabled(false);
    registButton_->addTarget(self, &QVDoResetController::resetPassword, ui::controlEventTouchUpInside);

    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::withTarget(ui::Image::named("back"), self, &QVDoResetController::backButtonClick));
    QVAccessForm::resignKeyboardOnTap(*root);
}

void QVDoResetController::viewWillAppear(bool) {
    // Takes the app's model if none was injected. Without one, the screen cannot ask for codes or
    // reset.
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    // Only while the model is in a reset does the screen receive the countdown, with the code
    // button disabled and showing the remaining count. For example, 45 left gives
    // `countdownTitle(45)`.
    if (!userModel_ || !userModel_->isResetingPassword()) return;
    userModel_->setDelegate(std::static_pointer_cast<QVDoResetController>(sharedSelf()));
    codeButton_->setEnabled(false);
    codeButton_->setTitle(QVAccessForm::countdownTitle(static_cast<std::int64_t>(userModel_->getCountdownCounter())),
                          ui::controlStateDisabled);
}

bool QVDoResetController::textFieldEmptyCheckout() const {
    return verifyCode_->text().empty() || passWord_->text().empty() || checkPassWord_->text().empty();
}

void QVDoResetController::updateCompleteButton() { registButton_->setEnabled(reset_ == 0 && !textFieldEmptyCheckout()); }

void QVDoResetController::textFieldChange(ui::Control& sender) {
    switch (sender.tag()) {
    // The code field has no clear button, so a change only rechecks the complete button.
    case kCodeTag:
        updateCompleteButton();
        break;
    case kPasswordTag:
    case kCheckPasswordTag: {
        const bool password = sender.tag() == kPasswordTag;
        auto& field = password ? *passWord_ : *checkPassWord_;
        auto& remove = password ? *deletePassword_ : *deleteCheckPassword_;
        // The clear button shows exactly while its field holds text.
        remove.setHidden(field.text().empty());
        updateCompleteButton();
        break;
    }
    default:
        break;
    }
}

void QVDoResetController::deleteText(ui::Control& sender) {
    if (sender.tag() == kPasswordTag) {
        passWord_->setText("");
        deletePassword_->setHidden(true);
    } else if (sender.tag() == kCheckPasswordTag) {
        checkPassWord_->setText("");
        deleteCheckPassword_->setHidden(true);
    }
    // Either cleared field is now empty, so the button is disabled directly.
    registButton_->setEnabled(false);
}

void QVDoResetController::showPassword(ui::Control& sender) {
    if (sender.tag() == kPasswordTag) {
        QVAccessForm::toggleMasking(*showPassword_, *passWord_);
    } else if (sender.tag() == kCheckPasswordTag) {
        QVAccessForm::toggleMasking(*showCheckPassword_, *checkPassWord_);
    }
}

void QVDoResetController::backButtonClick() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVDoResetController::getVerifyCode(ui::Control&) {
    // The event is sent before any check, so it is counted even when no code is asked.
    BRQStatistics::sendEvent(QVStatsActions::DoResetGetVerifyCodeAgain);
    if (!userModel_) return;
    // While the model is registering, no reset code is asked and a toast is shown instead.
    if (userModel_->isRegisting()) {
        QVToast::show(base::localized("hint_alert_phonenumber_not_exist"));
        return;
    }
    codeButton_->setEnabled(false);
    const std::uint64_t code = userModel_->getVerifyCode(phoneNumber_, passWord_->text(), QVUserModel::kAimReset);
    codes_.sent(code);
    // A returned 0 means no request went out, so the button is enabled again for another try.
    // Otherwise it stays disabled for the countdown.
    if (code == 0) codeButton_->setEnabled(true);
}

void QVDoResetController::onGetVerifyCode(const base::Notification& notification) {
    // Passes `codes_` so that only replies to codes asked from this screen update its button.
    QVAccessForm::showCodeReply(notification, codes_, *codeButton_, userModel_.get(),
                                std::static_pointer_cast<QVDoResetController>(sharedSelf()));
}

void QVDoResetController::onCountdownEvent(std::int64_t secondsLeft) {
    QVAccessForm::showCountdown(*codeButton_, secondsLeft);
}

void QVDoResetController::resetPassword(ui::Control&) {
    if (reset_ != 0) return;
    // Either format check failing stops here, with no request sent and `reset_` unchanged.
    if (verifyCode_->verifyCodeFormateError() || QVAccessForm::newPasswordError(*passWord_, *checkPassWord_)) return;
    if (!userModel_) return;
    // One reset at a time: the button waits for the reply.
    reset_ = userModel_->onUserReset(phoneNumber_, passWord_->text(), verifyCode_->text());
    // With `reset_` now non-zero, this disables the button until the reply.
    updateCompleteButton();
}

// Only the answer to this screen's own reset: one sent from a screen the
// person left (for another number, say) shows nothing here.
void QVDoResetController::onUserReset(const base::Notification& notification) {
    if (reset_ == 0 || QVOwnRequests::requestOf(notification) != reset_) return;
    // Cleared before the result is read, so a failed reset can enable the button again.
    reset_ = 0;
    const auto result = QVAccessForm::resultOf(notification);
    if (!succeeded(result)) {
        // After a failure the button comes back only if all three fields still hold text.
        updateCompleteButton();
        QVAccessForm::toastFailure(result, "hint_reset_error");
        return;
    }
    QVToast::show(base::localized("hint_reset_succeed"));
    // The new password is not left in the fields of a screen being left.
    for (const auto& field : {verifyCode_, passWord_, checkPassWord_}) field->setText("");
    // The fields are empty, so their clear buttons go too.
    deletePassword_->setHidden(true);
    deleteCheckPassword_->setHidden(true);
    updateCompleteButton();
    // Both fields were emptied first, so the screen is left with nothing typed in it.
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
