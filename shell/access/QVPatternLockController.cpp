#include "shell/access/QVPatternLockController.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVGestureView.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVPatternErrorDisplay.h"
#include "shell/access/QVPatternSetController.h"

#include "shell/IQVTypedScreen.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLayoutView.h"
#include "shell/QVOverlays.h"
#include "shell/QVPresentations.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/views/QVAlert.h"
#include "shell/views/QVAlertView.h"
#include "shell/views/QVHudHelper.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/view/ButtonCustom.h"
#include "core/foundation/view/QVColor.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/RequestResultCode.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"


namespace {

constexpr double kButtonsAboveBottom = 49;

} // namespace

QVPatternLockController::QVPatternLockController() = default;

QVPatternLockController::~QVPatternLockController() {
    QVNotificationHelper::removeObserver(this);
    if (waitNotice_) waitNotice_->hide(false);
}

void QVPatternLockController::loadView() {
    auto root = std::make_shared<QVLayoutView>(ui::Screen::main().bounds());
    std::weak_ptr<QVPatternLockController> weak = std::static_pointer_cast<QVPatternLockController>(sharedSelf());
    // The forgot and switch buttons sit 49 points above the bottom of the
    // screen for every type: the check before a change of pattern or a
    // switch-off keeps the navigation bar, and its view starts below it.
    root->setOnLayout([weak](ui::Size size) {
        const auto self = weak.lock();
        if (!self) return;
        for (const auto& button : {self->forgetButton_, self->switchAccountButton_}) {
            if (!button) continue;
            ui::Rect frame = button->frame();
            frame.origin.y = size.height - kButtonsAboveBottom;
            button->setFrame(frame);
        }
    });
    setView(root);
}

void QVPatternLockController::viewDidLoad() {
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    QVNotificationHelper::addObserver(std::static_pointer_cast<QVPatternLockController>(sharedSelf()),
                                      &QVPatternLockController::onUserLogin, QVNotificationName::user_login);
    auto root = view();
    root->setBackgroundColor(QVColorFromRGB(251, 250, 249));
    const ui::Size screen = ui::Screen::main().bounds().size;
    const double width = screen.width, height = screen.height;
    auto self = std::static_pointer_cast<QVPatternLockController>(sharedSelf());

    vGesture_ = std::make_shared<QVGestureView>();
    vGesture_->setDelegate(self);
    vGesture_->setClip(false);
    root->addSubview(vGesture_);

    lbPhoneNumber_ = std::make_shared<ui::Label>();
    lbPhoneNumber_->setFont(ui::Font::system(17));
    lbPhoneNumber_->setTextAlignment(ui::TextAlignment::center);
    lbPhoneNumber_->setTextColor(QVColorFromRGB(51, 51, 51));
    lbPhoneNumber_->setFrame({0, 0, width, 14});
    lbPhoneNumber_->setCenter({width / 2, height / 6 + 43});
    root->addSubview(lbPhoneNumber_);

    ivPortrait_ = std::make_shared<ui::ImageView>();
    ivPortrait_->setImage(ui::Image::named("portait_default"));
    ivPortrait_->setFrame({0, 0, 70, 70});
    ivPortrait_->setCenter({width / 2, height / 6 - 12});
    ivPortrait_->layer().setCornerRadius(35);
    ivPortrait_->setClipsToBounds(true);
    root->addSubview(ivPortrait_);

    const double inset = 52.5 * width / 375;
    forgetButton_ = ButtonCustom::qv_createPatternButton(base::localized("str_forget_pattern_password"));
    forgetButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    forgetButton_->setFrame({inset, height - kButtonsAboveBottom, width / 2, 20});
    forgetButton_->addTarget(self, &QVPatternLockController::onForgetPasswordButtonClicked,
                             ui::controlEventTouchUpInside);
    root->addSubview(forgetButton_);

    switchAccountButton_ = ButtonCustom::qv_createPatternButton(base::localized("str_switch_account"));
    switchAccountButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::right);
    switchAccountButton_->setFrame({width / 2 - inset, height - kButtonsAboveBottom, width / 2, 20});
    switchAccountButton_->addTarget(self, &QVPatternLockController::onSwitchAccountButtonClicked,
                                    ui::controlEventTouchUpInside);
    root->addSubview(switchAccountButton_);

    phoneNumber_ = QVSettings::getUserPhonenumber();
    // What is left of the user's tries, also from before a restart.
    errorTimes_ = QVSettings::getLockTriesLeft();
    if (phoneNumber_ && !phoneNumber_->empty()) lbPhoneNumber_->setText(maskedPhoneNumber(*phoneNumber_));
}

void QVPatternLockController::viewWillAppear(bool animated) {
    auto window = window_.lock();
    if (!window) return;
    window->setWindowLevel(ui::Window::levelAlert);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

void QVPatternLockController::viewWillDisappear(bool animated) {
    auto window = window_.lock();
    if (!window) return;
    window->setWindowLevel(ui::Window::levelNormal);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void QVPatternLockController::didReceiveMemoryWarning() { QVLog::warning("didReceiveMemoryWarning"); }

std::string QVPatternLockController::maskedPhoneNumber(const std::string& phone) {
    constexpr std::size_t kMaskFrom = 3, kMaskLength = 4;
    const std::size_t units = ui::Utf8::utf16Length(phone);
    if (units < kMaskFrom + kMaskLength) return std::string(units, '*');
    const std::size_t from = ui::Utf8::byteOffsetOfUtf16(phone, kMaskFrom);
    const std::size_t to = ui::Utf8::byteOffsetOfUtf16(phone, kMaskFrom + kMaskLength);
    return phone.substr(0, from) + "****" + phone.substr(to);
}

void QVPatternLockController::onGestureInputResult(const std::vector<std::int64_t>& tags) {
    // Locked out: no drawing counts any more.
    if (errorTimes_ <= 0) return onLockedOut();
    if (QVSettings::isLockPasswordCorrect(QVPatternSetController::convertPasswordToString(tags))) {
        return onRightPattern();
    }
    --errorTimes_;
    QVSettings::saveLockTriesLeft(errorTimes_);
    if (errorTimes_ > 0) return showPatternError(vGesture_);
    onLockedOut();
}

void QVPatternLockController::onLockedOut() {
    // The last wrong drawing: the pattern and the session end now, before
    // the alert, which may vanish unanswered when the app goes to the
    // background.
    showPatternError(vGesture_);
    // What is open closes without its action, as at the logout after the
    // time away.
    QVOverlays::closeAll();
    forgetPatternAndLogout();
    QVAlert::showWithTitle(
        base::localized("hint_alert_patternLock_error"), std::nullopt,
        [](QVAlertView&, std::int64_t) { presentLogin(); }, base::localized("str_confirm"));
}

void QVPatternLockController::forgetPatternAndLogout() {
    // This screen leaves with the logout (the shell dismisses every flow):
    // it stays alive to the end of the call.
    auto self = sharedSelf();
    QVSettings::saveLockTriesLeft(QVSettings::kLockTries);
    QVSettings::clearLockPassword();
    if (userModel_) userModel_->logout();
}

void QVPatternLockController::presentLogin() {
    auto app = QVAppDelegate::getInstance();
    if (auto top = app ? app->topMostPresentedController() : nullptr) QVPresentations::presentLogin(*top);
}

void QVPatternLockController::onRightPattern() {
    errorTimes_ = QVSettings::kLockTries;
    QVSettings::saveLockTriesLeft(QVSettings::kLockTries);
    switch (patternLockType_) {
    case typeUnlock:
        sendUnlockLogin();
        break;
    case typeVerifyBeforeChange: {
        auto setUp = std::make_shared<QVPatternSetController>();
        setUp->setJumpType(4);
        setUp->setUserModel(userModel_);
        if (auto nav = navigationController()) nav->pushViewController(setUp, true);
        break;
    }
    case typeVerifyBeforeSwitchOff:
        QVSettings::switchPatternLock(false);
        QVSettings::saveLockPassword("");
        if (auto nav = navigationController()) nav->popViewController(true);
        break;
    default:
        break;
    }
}

void QVPatternLockController::sendUnlockLogin() {
    if (!userModel_) return dismissViewController(true);
    // The lock stays until the platform has taken the stored password: a
    // refusal must not leave an open client without a session behind.
    unlockLogin_ = userModel_->onUserLogin(QVSettings::getUserPhonenumber().value_or(""),
                                           QVSettings::getUserPassword().value_or(""));
    waitNotice_ = QVHudHelper::showMessage(base::localized("hint_unlock_logging_in"), view().get());
}

void QVPatternLockController::onUserLogin(const base::Notification& notification) {
    if (leavesAfterSwitchLogin(notification)) return;
    if (unlockLogin_ == 0 ||
        base::valueFor(notification.userInfo, QVNotificationKey::key_login).toInt() !=
            static_cast<std::int64_t>(unlockLogin_))
        return;
    unlockLogin_ = 0;
    if (auto notice = std::exchange(waitNotice_, nullptr)) notice->hide(false);
    const auto result = QVAccessForm::resultOf(notification);
    if (succeeded(result)) return dismissViewController(true);
    // Signed in elsewhere: the kick-out leads on to the login.
    if (result && result->result == RequestResultCode::KickedOut) return;
    const bool held = userModel_ && userModel_->isLogin();
    if (!isRefusal(result)) {
        // Without a network a held session goes on as it was; with none
        // held, the person is told and may draw again.
        if (held) return dismissViewController(true);
        return QVAccessForm::toastFailure(result, "hint_login_error");
    }
    // The platform refused the stored password (changed elsewhere): the
    // session ends and the person logs in anew. The lock goes too: the
    // login that follows, the owner's or another person's, leads into the
    // app, not back to this screen.
    auto self = sharedSelf();
    QVAccessForm::toastFailure(result, "hint_login_error");
    if (held) {
        // The logout dismisses every flow, this one included.
        userModel_->logout();
        presentLogin();
    } else {
        dismissViewController(false, [] { presentLogin(); });
    }
}

bool QVPatternLockController::isRefusal(const std::shared_ptr<RequestResult>& result) {
    namespace Code = RequestResultCode;
    if (!result) return false;
    const auto code = result->result;
    return code != Code::EmptyReply && code != Code::NoNetwork && code != Code::TransportFailed;
}

void QVPatternLockController::onForgetPasswordButtonClicked(ui::Control&) {
    forgetPatternAndLogout();
    presentLogin();
}

void QVPatternLockController::onSwitchAccountButtonClicked(ui::Control&) {
    // Nothing ends yet: back on this screen, the right pattern still
    // unlocks. The user model ends the session when a login of another user
    // is sent; the shell then takes the root stack back to the tab shell and
    // brings the flow in front back over it. So the login screen is always in
    // a presented flow: on this screen's stack when that is one (the unlock
    // screen's), else in a flow of its own over the check.
    auto login = QVStoryboardLoader::loadViewController(QVStoryboardLoader::login);
    auto nav = navigationController();
    if (!login || !nav) {
        QVLog::error("No login screen to show");
        return;
    }
    if (auto typed = std::dynamic_pointer_cast<IQVTypedScreen>(login))
        typed->setType(QVLoginController::kSwitchAccountLogin);
    if (nav->presentingViewController()) {
        nav->pushViewController(login, true);
    } else if (auto flow = QVPresentations::presentInFlow(*this, login)) {
        // A second tap while the first one's flow still slides in is refused
        // there: the flow that is open stays the one this check waits on.
        switchFlow_ = flow;
    }
}

bool QVPatternLockController::leavesAfterSwitchLogin(const base::Notification& notification) {
    auto flow = switchFlow_.lock();
    if (!flow || !flow->presentingViewController() || !succeeded(QVAccessForm::resultOf(notification))) return false;
    // A login from the flow of this check's switch of account got in: the
    // check has nothing left to ask and leaves from under the flow, as the
    // unlock screen leaves with its own.
    switchFlow_.reset();
    auto nav = navigationController();
    if (nav && nav->topViewController() == sharedSelf()) nav->popViewController(false);
    return true;
}
