/*
 * Runs the registration screen. On load it takes its user model (the one set through setUserModel,
 * or else the app's), subscribes to registration and code replies, and builds a form whose
 * controls all report to handlers here. Edits, clears and the agreement box keep the register
 * button in step through updateRegistButton. The code button asks the model for a code, then shows
 * the model's countdown, which the screen also resumes when opened again. Register validates the
 * fields and keeps the request id in registration_, so onUserRegist handles only its own answer
 * and marks registered_ for the later wipe of the passwords.
 */
#include "shell/access/QVRegistController.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVWebViewController.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/user/QVUserModel.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace Name = QVNotificationName;

namespace {

// The show buttons: tag 1 unmasks the password, tag 0 its repetition.
constexpr std::int64_t kShowPasswordTag = 1;
constexpr std::int64_t kShowCheckPasswordTag = 0;
// The agreement links.
constexpr std::int64_t kTermsTag = 1;
// Each pair of tags only has to tell its two buttons apart: showPassword is reached only from the
// two show buttons, and showRegistTerms only from the two links, so sharing values with kPhoneTag
// and kCodeTag does no harm.
constexpr std::int64_t kPrivacyTag = 0;

} // namespace

QVRegistController::QVRegistController() = default;

// Matches the subscription made in viewDidLoad, which nothing else removes, so replies can reach
// this screen for as long as it exists.
QVRegistController::~QVRegistController() { QVNotificationHelper::removeObserver(this); }

void QVRegistController::viewDidLoad() {
    BRQStatistics::sendEvent(QVStatsActions::RegistLoaded);
    // If neither a set model nor the app's exists, userModel_ stays null, and the model actions
    // below check for that and return.
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    auto self = std::static_pointer_cast<QVRegistController>(sharedSelf());
    // Subscribed once on load rather than on each appearance, so answers still arrive while the
    // screen is covered. onUserRegist and the code reply handling pick out their own requests.
    QVNotificationHelper::addObserver(self, &QVRegistController::onUserRegist, Name::user_regist);
    QVNotificationHelper::addObserver(self, &QVRegistController::onGetVerifyCode, Name::get_verifycode);
    prepareUI();
}

void QVRegistController::prepareUI() {
    auto self = std::static_pointer_cast<QVRegistController>(sharedSelf());
    setTitle(base::localized("str_regist"));
    auto root = view();
    root->setBackgroundColor(QVColorFromRGB(244, 244, 244));
    const double width = ui::Screen::main().bounds().size.width;
    const double row = QVAccessForm::kRowHeight, small = QVAccessForm::kSmallButton;

    // Fields are stacked one row apart from y = 20, at 20, 20+row, 20+2·row and 20+3·row. Each
    // field's tag is also its index in clear_ and its case in fieldWithTag. The last argument
    // reserves room at the right: the code button plus a small button for the code field, and two
    // small buttons (clear and show) for each password field.
    phoneNum_ = QVAccessForm::addField(*root, 20, width, "hint_input_regist_phonenumber", kPhoneTag, false);
    phoneNum_->setKeyboardType(ui::KeyboardType::phonePad);
    verifyCode_ = QVAccessForm::addField(*root, 20 + row, width, "hint_input_verifycode", kCodeTag, false,
                                         small + QVAccessForm::kCodeButtonWidth);
    verifyCode_->setKeyboardType(ui::KeyboardType::numberPad);
    passWord_ = QVAccessForm::addField(*root, 20 + 2 * row, width, "hint_input_regist_password", kPasswordTag, true,
                                       2 * small);
    checkPassWord_ = QVAccessForm::addField(*root, 20 + 3 * row, width, "hint_input_regist_repassword",
                                            kCheckPasswordTag, true, 2 * small);
    clear_[kPhoneTag] = QVAccessForm::addClearButton(*phoneNum_, kPhoneTag);
    clear_[kCodeTag] = QVAccessForm::addClearButton(*verifyCode_, kCodeTag);
    ui::Rect codeClear = clear_[kCodeTag]->frame();
    // The code field's clear button is moved left by kCodeButtonWidth, the same width the field
    // reserved for its code button.
    codeClear.origin.x -= QVAccessForm::kCodeButtonWidth;
    clear_[kCodeTag]->setFrame(codeClear);
    clear_[kPasswordTag] = QVAccessForm::addClearButton(*passWord_, kPasswordTag, 1);
    clear_[kCheckPasswordTag] = QVAccessForm::addClearButton(*checkPassWord_, kCheckPasswordTag, 1);
    hidePassword_ = QVAccessForm::addShowButton(*passWord_, kShowPasswordTag);
    hideCheckPassword_ = QVAccessForm::addShowButton(*checkPassWord_, kShowCheckPasswordTag);
    codeButton_ = QVAccessForm::addCodeButton(*verifyCode_);
    codeButton_->addTarget(self, &QVRegistController::getVerifyCode, ui::controlEventTouchUpInside);

    // All four fields report edits to one handler, which tells them apart by the sender's tag.
    for (auto* field : {phoneNum_.get(), verifyCode_.get(), passWord_.get(), checkPassWord_.get()})
        field->addTarget(self, &QVRegistController::textFieldDidChange, ui::controlEventEditingChanged);
    for (auto* field : {phoneNum_.get(), passWord_.get()})
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    // Every clear button, including the two password ones, goes to deletePhoneNumber, which
    // empties whichever field has the sender's tag.
    for (const auto& clear : clear_)
        clear->addTarget(self, &QVRegistController::deletePhoneNumber, ui::controlEventTouchUpInside);
    for (const auto& show : {hidePassword_, hideCheckPassword_})
        show->addTarget(self, &QVRegistController::showPassword, ui::controlEventTouchUpInside);

    // The agreement line: box, "I have read and agree to", terms, "and", privacy.
    const double agreeY = 20 + 4 * row + 12;
    // The agreement row starts 12 below the fourth field's row, at 20 + 4·row + 12. Its pieces sit
    // at fixed offsets from kMargin: the 24-wide box, then the label at +28, the terms link at
    // +120, "and" at +186 and the privacy link at +202.
    agreeButton_ = std::make_shared<ui::Button>(ui::Rect{QVAccessForm::kMargin, agreeY, 24, 24});
    agreeButton_->setImage(ui::Image::named("agree_off"), ui::controlStateNormal);
    agreeButton_->setImage(ui::Image::named("agree_on"), ui::controlStateSelected);
    // Ticked from the start, so the register button waits only for the four fields to be filled.
    agreeButton_->setSelected(true);
    agreeButton_->addTarget(self, &QVRegistController::chooseAgree, ui::controlEventTouchUpInside);
    root->addSubview(agreeButton_);
    QVAccessForm::addLabel(*root, {QVAccessForm::kMargin + 28, agreeY, 92, 24}, "str_regist_agree");
    terms_ = QVAccessForm::addLinkButton(*root, {QVAccessForm::kMargin + 120, agreeY, 64, 24}, "str_title_terms");
    terms_->setTag(kTermsTag);
    QVAccessForm::addLabel(*root, {QVAccessForm::kMargin + 186, agreeY, 16, 24}, "str_regist_and");
    privacy_ = QVAccessForm::addLinkButton(*root, {QVAccessForm::kMargin + 202, agreeY, 64, 24}, "str_title_privacy");
    privacy_->setTag(kPrivacyTag);
    for (const auto& link : {terms_, privacy_})
        link->addTarget(self, &QVRegistController::showRegistTerms, ui::controlEventTouchUpInside);

    // Sits 44 below the agreement row. It stays disabled until updateRegistButton finds the form
    // complete.
    registButton_ = QVAccessForm::addMainButton(*root, agreeY + 44, width, "str_regist_now");
    registButton_->setEnabled(false);
    registButton_->addTarget(self, &QVRegistController::onRegistButtonPress, ui::controlEventTouchUpInside);

    const double loginY = agreeY + 104;
    // Centred pair: the label's 80 points end at the screen's middle, and the link's 80 points
    // start there.
    QVAccessForm::addLabel(*root, {width / 2 - 80, loginY, 80, 30}, "str_regist_exist_account");
    login_ = QVAccessForm::addLinkButton(*root, {width / 2, loginY, 80, 30}, "str_login_now");
    login_->addTarget(self, &QVRegistController::changeToLogin, ui::controlEventTouchUpInside);

    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::withTarget(ui::Image::named("back"), self, &QVRegistController::backButtonClick));
    QVAccessForm::resignKeyboardOnTap(*root);
    // Must come last: it writes into the fields, clear buttons and code button created above.
    pickUpCountdown();
}

void QVRegistController::pickUpCountdown() {
    // A registration code asked less than a minute ago, also from an
    // earlier visit: the countdown goes on here, with what was typed then.
    if (!userModel_ || !userModel_->isRegisting()) return;
    // The screen registers as the model's delegate, which makes it the CountdownTimerMonitor whose
    // onCountdownEvent receives the remaining ticks.
    userModel_->setDelegate(std::static_pointer_cast<QVRegistController>(sharedSelf()));
    codeButton_->setEnabled(false);
    // The title is set for the disabled state only, because the button stays disabled while the
    // countdown runs.
    codeButton_->setTitle(QVAccessForm::countdownTitle(static_cast<std::int64_t>(userModel_->getCountdownCounter())),
                          ui::controlStateDisabled);
    phoneNum_->setText(userModel_->getTempPhoneNumber().value_or(""));
    // Both password fields get the one stored password, so they already match each other. A
    // missing value gives empty text.
    const auto password = userModel_->getTempPassWord().value_or("");
    passWord_->setText(password);
    checkPassWord_->setText(password);
    // The code field starts empty, so its clear button is left alone, and the register button
    // stays disabled until a code is typed.
    for (auto tag : {kPhoneTag, kPasswordTag, kCheckPasswordTag})
        QVAccessForm::showClearButton(*clear_[tag], *fieldWithTag(tag));
}

void QVRegistController::viewDidDisappear(bool) {
    // Left while its registration is on its way: that registration's
    // success logs nobody in. (A flow dismissed to come straight back, as
    // at another user's login, finds its registration answered already.)
    if (isGone() && userModel_ && registration_ != 0) userModel_->cancelRegist(registration_);
    if (!registered_) return;
    // The new user is being logged in: nothing more shows the passwords.
    for (auto tag : {kPasswordTag, kCheckPasswordTag}) {
        fieldWithTag(tag)->setText("");
        clear_[tag]->setHidden(true);
    }
    // Both password fields are now empty, so this is the state updateRegistButton would also give.
    registButton_->setEnabled(false);
}

QVTextField* QVRegistController::fieldWithTag(std::int64_t tag) const {
    // Any tag outside 0–3 gives null. textFieldDidChange and deletePhoneNumber check for that; the
    // other callers pass only the four field tags.
    switch (tag) {
    case kPhoneTag: return phoneNum_.get();
    case kCodeTag: return verifyCode_.get();
    case kPasswordTag: return passWord_.get();
    case kCheckPasswordTag: return checkPassWord_.get();
    default: return nullptr;
    }
}

void QVRegistController::textFieldDidChange(ui::Control& sender) {
    auto* field = fieldWithTag(sender.tag());
    if (!field) return;
    // Reached only for tags 0–3, since fieldWithTag returned a field, and these tags are exactly
    // the indices of clear_.
    auto& clear = *clear_[sender.tag()];
    clear.setHidden(field->text().empty());
    updateRegistButton();
}

void QVRegistController::updateRegistButton() {
    // Enabled only with no registration pending and a complete form. For example, with all fields
    // filled and the box ticked, the button turns on when registration_ is 0 and stays off while a
    // request such as 7 is out, so a second press cannot send again.
    registButton_->setEnabled(registration_ == 0 && !checkRegistButtonByAgree());
}

bool QVRegistController::checkRegistButtonByAgree() const {
    // Answers true at the first empty field; the agreement box is consulted only once all four
    // hold text.
    for (auto tag : {kPhoneTag, kCodeTag, kPasswordTag, kCheckPasswordTag})
        if (fieldWithTag(tag)->text().empty()) return true;
    return !agreeButton_->isSelected();
}

void QVRegistController::chooseAgree(ui::Control&) {
    agreeButton_->setSelected(!agreeButton_->isSelected());
    updateRegistButton();
}

void QVRegistController::deletePhoneNumber(ui::Control& sender) {
    if (auto* field = fieldWithTag(sender.tag())) {
        field->setText("");
        clear_[sender.tag()]->setHidden(true);
    }
    // A field was just emptied, so the form is incomplete and the button goes off without a full
    // recheck.
    registButton_->setEnabled(false);
}

void QVRegistController::showPassword(ui::Control& sender) {
    if (sender.tag() == kShowPasswordTag) {
        QVAccessForm::toggleMasking(*hidePassword_, *passWord_);
    } else if (sender.tag() == kShowCheckPasswordTag) {
        QVAccessForm::toggleMasking(*hideCheckPassword_, *checkPassWord_);
    }
}

void QVRegistController::backButtonClick() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVRegistController::changeToLogin(ui::Control&) { backButtonClick(); }

void QVRegistController::getVerifyCode(ui::Control&) {
    // The format check shows its own toast. Nothing is sent for a malformed number.
    if (phoneNum_->phoneNumberFormateError()) return;
    if (!userModel_) return;
    // While the model has a password reset under way, no registration code is asked; the screen
    // only shows a hint.
    if (userModel_->isResetingPassword()) {
        QVToast::show(base::localized("hint_alert_phonenumber_exist"));
        return;
    }
    codeButton_->setEnabled(false);
    // The reply (or the end of the countdown) enables the button again; a
    // request that could not be sent has no reply.
    const std::uint64_t code =
        userModel_->getVerifyCode(phoneNum_->text(), passWord_->text(), QVUserModel::kAimRegistration);
    // Recording the id lets the code reply handling accept only answers to codes asked from this
    // screen.
    codes_.sent(code);
    if (code == 0) codeButton_->setEnabled(true);
}

void QVRegistController::onGetVerifyCode(const base::Notification& notification) {
    // All handling of the reply lies in showCodeReply, which receives the request record, the code
    // button, the model (possibly null) and this screen.
    QVAccessForm::showCodeReply(notification, codes_, *codeButton_, userModel_.get(),
                                std::static_pointer_cast<QVRegistController>(sharedSelf()));
}

void QVRegistController::onCountdownEvent(std::int64_t secondsLeft) {
    // Each tick from the model passes the seconds left on to the code button's display.
    QVAccessForm::showCountdown(*codeButton_, secondsLeft);
}

void QVRegistController::onRegistButtonPress(ui::Control&) {
    // Sent before any check, so every press is counted, including refused ones.
    BRQStatistics::sendEvent(QVStatsActions::RegistRegister);
    // The checks run in order and stop at the first failure, which shows only that field's hint. A
    // bad number therefore hides any code or password problem.
    if (phoneNum_->phoneNumberFormateError() || verifyCode_->verifyCodeFormateError() ||
        QVAccessForm::newPasswordError(*passWord_, *checkPassWord_))
        return;
    // Rechecked here as well, independently of the button's enabled state.
    if (!agreeButton_->isSelected()) {
        QVToast::show(base::localized("hint_alert_regist_agree"));
        return;
    }
    if (!userModel_) return;
    // The id the model returns is kept (0 if nothing was sent). The update then disables the
    // button until the answer for that id arrives, or re-enables it at once for 0.
    registration_ = userModel_->onUserRegist(phoneNum_->text(), passWord_->text(), verifyCode_->text());
    updateRegistButton();
}

// Only the answer to this screen's own registration.
void QVRegistController::onUserRegist(const base::Notification& notification) {
    // Answers to other requests, or any answer when none is pending, are ignored.
    if (registration_ == 0 || QVOwnRequests::requestOf(notification) != registration_) return;
    // Cleared before the result is read, so both failure and success let the button come back on
    // if the form is still complete.
    registration_ = 0;
    updateRegistButton();
    const auto result = QVAccessForm::resultOf(notification);
    if (!succeeded(result)) {
        QVAccessForm::toastFailure(result, "hint_regist_error");
        return;
    }
    // The model logs the new user in now; the login screen beneath takes
    // that login's answer as its own.
    if (auto nav = navigationController()) {
        // A missing login id reads as 0, and then no login screen is told to wait.
        const std::int64_t login = base::valueFor(notification.userInfo, QVNotificationKey::key_login).toInt(0);
        // Every login controller on the navigation stack is handed the login id to treat as its
        // own.
        for (const auto& screen : nav->viewControllers())
            if (auto loginScreen = std::dynamic_pointer_cast<QVLoginController>(screen); loginScreen && login > 0)
                loginScreen->awaitLogin(static_cast<std::uint64_t>(login));
    }
    // Read by viewDidDisappear, which then wipes the password fields.
    registered_ = true;
    QVToast::show(base::localized("hint_regist_succeed"));
}

void QVRegistController::showRegistTerms(ui::Control& sender) {
    // Tag 1 opens the terms of use, tag 0 the privacy terms, and any other tag does nothing.
    const bool terms = sender.tag() == kTermsTag;
    if (!terms && sender.tag() != kPrivacyTag) return;
    BRQStatistics::sendEvent(terms ? QVStatsActions::RegistTermsOfUse : QVStatsActions::RegistPrivacyTerms);
    auto page = QVWebViewController::load();
    page->setTitle(base::localized(terms ? "str_title_terms" : "str_title_privacy"));
    page->setUrl(terms ? QVUrlManager::getRegistUseTerms() : QVUrlManager::getRegistPrivacyTerms());
    // The page is created before this check, so without a navigation controller it is simply
    // dropped.
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}
