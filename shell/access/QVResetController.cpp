/*
 * Runs the first password-reset step. On load it picks the user model and builds the phone field,
 * its clear button and the next button. Code replies are heard only between viewWillAppear and
 * viewWillDisappear. getVerifyCode either asks for a code through askCode, waits, or moves
 * straight on. askCode records both the number and the request so onGetVerifyCode can pick out the
 * matching reply. On success that reply fires the reset segue, and prepareForSegue hands the
 * number to the second step.
 */
#include "shell/access/QVResetController.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVDoResetController.h"
#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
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
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TapGestureRecognizer.h"

QVResetController::QVResetController() = default;

// Also unsubscribes here, in case the controller goes away while still shown.
QVResetController::~QVResetController() { QVNotificationHelper::removeObserver(this); }

void QVResetController::viewDidLoad() {
    BRQStatistics::sendEvent(QVStatsActions::ResetLoaded);
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    prepareUI();
}

void QVResetController::prepareUI() {
    auto self = std::static_pointer_cast<QVResetController>(sharedSelf());
    setTitle(base::localized("str_title_reset"));
    auto root = view();
    root->setBackgroundColor(QVColorFromRGB(244, 244, 244));
    const double width = ui::Screen::main().bounds().size.width;

    phoneNum_ = QVAccessForm::addField(*root, 20, width, "hint_input_reset_phonenumber", 0, false);
    phoneNum_->setKeyboardType(ui::KeyboardType::phonePad);
    phoneNum_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    phoneNum_->addTarget(self, &QVResetController::textFieldDidChange, ui::controlEventEditingChanged);
    clearPhone_ = QVAccessForm::addClearButton(*phoneNum_, 0);
    clearPhone_->addTarget(self, &QVResetController::deletePhoneNumber, ui::controlEventTouchUpInside);

    // The next button sits one row plus 30 below the field's top. Any text enables it; the format
    // is checked only on press.
    nextButton_ = QVAccessForm::addMainButton(*root, 20 + QVAccessForm::kRowHeight + 30, width, "str_reset_next");
    nextButton_->setEnabled(false);
    nextButton_->addTarget(self, &QVResetController::getVerifyCode, ui::controlEventTouchUpInside);

    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::withTarget(ui::Image::named("back"), self, &QVResetController::backButtonClick));
    // The closure is held by the view's recognizer, so it captures a weak pointer to avoid owning
    // the controller. Once the controller is gone, a tap does nothing.
    std::weak_ptr<QVResetController> weak = self;
    root->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->phoneNum_->resignFirstResponder();
    }));
}

void QVResetController::viewWillAppear(bool) {
    QVNotificationHelper::addObserver(std::static_pointer_cast<QVResetController>(sharedSelf()),
                                      &QVResetController::onGetVerifyCode, QVNotificationName::get_verifycode);
}

void QVResetController::viewWillDisappear(bool) { QVNotificationHelper::removeObserver(this); }

void QVResetController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr&) {
    if (segue.identifier() != resetSegue) return;
    if (auto next = std::dynamic_pointer_cast<QVDoResetController>(segue.destinationViewController()))
        next->setPhoneNumber(tempPhonenumber_.value_or(phoneNum_->text()));
}

void QVResetController::textFieldDidChange(ui::Control&) {
    const bool empty = phoneNum_->text().empty();
    nextButton_->setEnabled(!empty);
    clearPhone_->setHidden(empty);
}

void QVResetController::deletePhoneNumber(ui::Control&) {
    phoneNum_->setText("");
    clearPhone_->setHidden(true);
    nextButton_->setEnabled(false);
}

void QVResetController::backButtonClick() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVResetController::getVerifyCode(ui::Control&) {
    BRQStatistics::sendEvent(QVStatsActions::ResetGetVerifyCode);
    if (!userModel_) return;
    // With a reset already under way in the model, an unchanged number reuses the earlier code.
    // The comparison is false while tempPhonenumber_ is empty, so a first press always asks.
    if (userModel_->isResetingPassword()) {
        if (tempPhonenumber_ == phoneNum_->text()) {
            // The code of this number is on its way or still valid.
            if (isQuerying_) {
                QVToast::show(base::localized("hint_verifycode_querying"));
            } else {
                performSegue(resetSegue);
            }
            return;
        }
        askCode();
        return;
    }
    // Otherwise the number's format is checked first; a bad one shows its hint and asks nothing.
    if (phoneNum_->phoneNumberFormateError()) return;
    askCode();
}

void QVResetController::askCode() {
    // Recorded before sending, so the reply can be matched against the number it was asked for.
    tempPhonenumber_ = phoneNum_->text();
    const std::uint64_t code = userModel_->getVerifyCode(phoneNum_->text(), std::nullopt, QVUserModel::kAimReset);
    codes_.sent(code);
    // Stays false when the model sent nothing (id 0), because then no reply will come.
    isQuerying_ = code != 0;
}

void QVResetController::onGetVerifyCode(const base::Notification& notification) {
    // Replies to requests not recorded through codes_.sent are not this screen's.
    if (!codes_.take(notification)) return;
    // A code asked here before for a number since replaced is not the one
    // the person waits for.
    if (base::valueFor(notification.userInfo, QVNotificationKey::phone_number).toString() != tempPhonenumber_)
        return;
    // Cleared before the result is read, so after a failure the next press may ask again.
    isQuerying_ = false;
    const auto result = QVAccessForm::resultOf(notification);
    if (!succeeded(result)) {
        QVAccessForm::toastFailure(result, "hint_alert_getverifycode_error");
        return;
    }
    QVToast::show(base::localized("hint_verifycode_succeed"));
    performSegue(resetSegue);
}
