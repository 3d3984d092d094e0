#include "shell/access/QVLoginController.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/access/QVRegistController.h"
#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVPresentations.h"
#include "shell/QVMainController.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/RequestResultCode.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include <algorithm>
#include <utility>

namespace Name = QVNotificationName;

namespace {

constexpr std::int64_t kNameTag = 0;
constexpr std::int64_t kPasswordTag = 1;
// The set-up after a login while the lock is on and no pattern is stored,
// and after a login on the unlock screen's stack.
constexpr std::int64_t kSetUpAfterLockedLogin = 3;
constexpr std::int64_t kSetUpAfterUnlockLogin = 1;

} // namespace

QVLoginController::QVLoginController() = default;

QVLoginController::~QVLoginController() {
    QVNotificationHelper::removeObserver(this);
    // The swipe's own delegate again, once this screen is gone.
    if (auto nav = swipeNavigation_.lock()) {
        auto swipe = nav->interactivePopGestureRecognizer();
        if (!swipe->delegate()) swipe->setDelegate(swipeDelegate_);
    }
}

void QVLoginController::viewDidLoad() {
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    setTitle(base::localized("str_login"));
    auto self = std::static_pointer_cast<QVLoginController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVLoginController::onUserLogin, Name::user_login);
    QVNotificationHelper::addObserver(self, &QVLoginController::onQueryAccountInfo, Name::user_account);
    // Whoever logs out, nothing of this screen's login is sent again.
    QVNotificationHelper::addObserver(
        self, [weak = std::weak_ptr(self)](const base::Notification&) {
            if (auto me = weak.lock()) me->endRelogin();
        },
        Name::user_logout);
    prepareUI();
}

void QVLoginController::prepareUI() {
    auto self = std::static_pointer_cast<QVLoginController>(sharedSelf());
    auto root = view();
    root->setBackgroundColor(QVColorFromRGB(244, 244, 244));
    const double width = ui::Screen::main().bounds().size.width;

    phoneNum_ = QVAccessForm::addField(*root, 20, width, "hint_input_login_phonenumber", kNameTag, false);
    clearPhone_ = QVAccessForm::addClearButton(*phoneNum_, kNameTag);
    passWord_ = QVAccessForm::addField(*root, 20 + QVAccessForm::kRowHeight, width, "hint_input_login_password",
                                       kPasswordTag, true, 2 * QVAccessForm::kSmallButton);
    clearPassWord_ = QVAccessForm::addClearButton(*passWord_, kPasswordTag, 1);
    showPassWord_ = QVAccessForm::addShowButton(*passWord_, kPasswordTag);
    for (const auto& field : {phoneNum_, passWord_}) {
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
        field->addTarget(self, &QVLoginController::textFieldDidChange, ui::controlEventEditingChanged);
    }
    for (const auto& clear : {clearPhone_, clearPassWord_})
        clear->addTarget(self, &QVLoginController::deletePhoneNumber, ui::controlEventTouchUpInside);
    showPassWord_->addTarget(self, &QVLoginController::showPassWord, ui::controlEventTouchUpInside);

    loginButton_ = QVAccessForm::addMainButton(*root, 150, width, "str_login");
    loginButton_->setEnabled(false);
    loginButton_->addTarget(self, &QVLoginController::onLoginButtonPressed, ui::controlEventTouchUpInside);

    registNow_ = QVAccessForm::addLinkButton(*root, {QVAccessForm::kMargin, 210, 100, 30}, "str_regist_now");
    forgotPassword_ =
        QVAccessForm::addLinkButton(*root, {width - QVAccessForm::kMargin - 100, 210, 100, 30}, "str_forgot_password");
    std::weak_ptr<QVLoginController> weak = self;
    registNow_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->performSegue(registSegue);
    });
    forgotPassword_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->performSegue(forgotSegue);
    });
    QVAccessForm::resignKeyboardOnTap(*root);

    if (loginType_ == 0) phoneNum_->setText(QVSettings::getLastLoginName().value_or(""));
}

void QVLoginController::viewWillAppear(bool) {
    leftAfterSuccess_ = false;
    // Shown again: a login that follows starts from the form.
    endRelogin();
    passwordEmptied_ = false;
    backItem_ = ui::BarButtonItem::withTarget(ui::Image::named("back"),
                                              std::static_pointer_cast<QVLoginController>(sharedSelf()),
                                              &QVLoginController::backButtonOnClick);
    navigationItem().setLeftBarButtonItem(backItem_);
    if (auto nav = navigationController()) {
        auto swipe = nav->interactivePopGestureRecognizer();
        auto mine = std::static_pointer_cast<ui::GestureRecognizerDelegate>(
            std::static_pointer_cast<QVLoginController>(sharedSelf()));
        if (swipe->delegate() != mine) {
            swipeNavigation_ = nav;
            swipeDelegate_ = swipe->delegate();
            swipe->setDelegate(mine);
        }
    }
}

void QVLoginController::viewDidDisappear(bool) {
    if (leftAfterSuccess_) clearPasswordAfterSuccess();
    // Gone (popped, or its flow dismissed) rather than covered: its login
    // is not sent again.
    if (isGone()) {
        endRelogin();
        // Nobody waits for its answer any more.
        if (userModel_) userModel_->cancelLogin(std::exchange(loginOnItsWay_, 0));
    }
}

void QVLoginController::prepareForSegue(ui::StoryboardSegue&, const base::ObjectPtr&) {
    // Registration and reset start their own logins; this screen's own login
    // is not repeated once the user has moved on.
    endRelogin();
}

bool QVLoginController::gestureRecognizerShouldBegin(ui::GestureRecognizer&) { return false; }

void QVLoginController::textFieldDidBeginEditing(ui::TextField& field) {
    if (field.tag() == kNameTag) QVAccessForm::showClearButton(*clearPhone_, *phoneNum_);
}

void QVLoginController::backButtonOnClick() {
    auto nav = navigationController();
    // The root of its own flow (the login flow, or the switch of account
    // over a pattern check) closes that flow; above the unlock screen it pops.
    if (loginType_ == 0 || !nav || nav->viewControllers().front() == sharedSelf()) {
        dismissViewController(true);
    } else {
        nav->popViewController(true);
    }
}

void QVLoginController::textFieldDidChange(ui::Control& sender) {
    if (sender.tag() != kNameTag && sender.tag() != kPasswordTag) return;
    const bool name = sender.tag() == kNameTag;
    auto& field = name ? *phoneNum_ : *passWord_;
    auto& other = name ? *passWord_ : *phoneNum_;
    auto& clear = name ? *clearPhone_ : *clearPassWord_;
    if (field.text().empty()) {
        clear.setHidden(true);
        loginButton_->setEnabled(false);
        return;
    }
    clear.setHidden(false);
    if (!other.text().empty()) loginButton_->setEnabled(true);
}

void QVLoginController::deletePhoneNumber(ui::Control& sender) {
    if (sender.tag() == kNameTag) {
        phoneNum_->setText("");
        clearPhone_->setHidden(true);
    } else if (sender.tag() == kPasswordTag) {
        passWord_->setText("");
        clearPassWord_->setHidden(true);
    }
    loginButton_->setEnabled(false);
}

void QVLoginController::showPassWord(ui::Control&) { QVAccessForm::toggleMasking(*showPassWord_, *passWord_); }

void QVLoginController::updateLoginButton() {
    loginButton_->setEnabled(!phoneNum_->text().empty() && !passWord_->text().empty());
}

void QVLoginController::onLoginButtonPressed(ui::Control&) {
    BRQStatistics::sendEvent(QVStatsActions::LoginLogin);
    // The name is not checked: it may be a user name.
    if (passWord_->passwordLengthError()) return;
    loginButton_->setEnabled(false);
    reloginAllowed_ = true;
    sendLogin();
}

void QVLoginController::sendLogin() {
    const auto cipher = NSStringExt::desWithKey(passWord_->text());
    if (!cipher || !userModel_) {
        QVLog::error("Login not sent: no password cipher or no user model");
        QVToast::show(base::localized("hint_login_error"));
        updateLoginButton();
        return;
    }
    const bool keepsForRelogin = reloginAllowed_;
    const std::string name = phoneNum_->text();
    // The model may end a held session of another user first, which ends
    // whatever this screen would have sent again for it.
    loginOnItsWay_ = userModel_->onUserLogin(name, *cipher);
    if (keepsForRelogin) {
        reloginAllowed_ = true;
        sentName_ = name;
        sentCipher_ = *cipher;
    }
}

void QVLoginController::awaitLogin(std::uint64_t login) {
    endRelogin();
    loginOnItsWay_ = login;
}

void QVLoginController::onUserLogin(const base::Notification& notification) {
    const std::int64_t login = base::valueFor(notification.userInfo, QVNotificationKey::key_login).toInt(0);
    if (loginOnItsWay_ == 0 || login != static_cast<std::int64_t>(loginOnItsWay_)) return;
    loginOnItsWay_ = 0;
    updateLoginButton();
    const auto result = QVAccessForm::resultOf(notification);
    if (succeeded(result)) {
        onLoginSucceeded();
        return;
    }
    // Whatever the type, a failed login keeps the form: leaving would open
    // the app without a login.
    QVAccessForm::toastFailure(result, "hint_login_error");
    handleRegistErrorPopRegistController();
}

void QVLoginController::onLoginSucceeded() {
    // A second success (the login sent again for a lost session) finds the
    // screen already on its way.
    if (leftAfterSuccess_) return;
    leftAfterSuccess_ = true;
    auto nav = navigationController();
    const bool lockWithoutPattern = QVSettings::shouldShowPatternLockSettingView();
    if (lockWithoutPattern || loginType_ != 0) {
        auto setUp = std::make_shared<QVPatternSetController>();
        setUp->setUserModel(userModel_);
        setUp->setJumpType(lockWithoutPattern ? kSetUpAfterLockedLogin : kSetUpAfterUnlockLogin);
        setUp->setCanJumpOver(true);
        if (nav) nav->pushViewController(setUp, true);
    } else {
        if (auto app = QVAppDelegate::getInstance())
            if (auto tabs = app->getMainController()) tabs->showTab(QVMainController::kAccountTab);
        QVPresentations::dismissOwnFlow(*this);
    }
    // Covered already (by the registration screen): nothing more will show
    // the typed password.
    if (appearance() == Appearance::disappeared) clearPasswordAfterSuccess();
}

void QVLoginController::clearPasswordAfterSuccess() {
    passWord_->setText("");
    clearPassWord_->setHidden(true);
    passwordEmptied_ = true;
    updateLoginButton();
}

void QVLoginController::endRelogin() {
    reloginAllowed_ = false;
    sentName_.clear();
    sentCipher_.clear();
}

void QVLoginController::handleRegistErrorPopRegistController() {
    auto nav = navigationController();
    if (nav && std::dynamic_pointer_cast<QVRegistController>(nav->topViewController())) nav->popViewController(true);
}

void QVLoginController::onQueryAccountInfo(const base::Notification& notification) {
    // Only the account asked after this screen's own login: until that login
    // holds, an answer is another session's (the one it ended, say).
    if (!leftAfterSuccess_) return;
    const auto result = QVAccessForm::resultOf(notification);
    // The account came: the login holds, and is never sent again.
    if (succeeded(result)) return endRelogin();
    if (!result || result->result != RequestResultCode::NotLoggedIn) return;
    // Once per login sent from this screen, and only with what the login
    // button itself would send: a server that keeps answering "no session"
    // must not start a loop of logins.
    if (!reloginAllowed_) return;
    if (passwordEmptied_) {
        // The screen has gone its way and emptied its password: the login
        // that succeeded goes once more, as it was sent.
        const std::string name = sentName_, cipher = sentCipher_;
        endRelogin();
        if (userModel_) loginOnItsWay_ = userModel_->onUserLogin(name, cipher);
        return;
    }
    endRelogin();
    if (phoneNum_->text().empty() || passWord_->passwordLengthError()) return;
    sendLogin();
}
