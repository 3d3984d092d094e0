/*
 * Runs the two-step set-up of a lock pattern. viewDidLoad builds the thumbnail, hint label,
 * gesture grid and a hidden reset button. Each finished drawing arrives at onGestureInputResult,
 * which keeps a legal first code in tempPassword_; an equal second code is stored through
 * QVSettings and switches the lock on. leaveAfterSetUp then picks the exit from jumpType_, and
 * leaveFlow chooses between popping to the tab shell and dismissing a presented flow. Storing and
 * switching happen only while hasUser finds a logged-in user; otherwise the screen just leaves.
 */
#include "shell/access/QVPatternSetController.h"

#include "shell/access/QVGestureView.h"
#include "shell/access/QVPatternErrorDisplay.h"
#include "shell/access/QVPatternLockThumbnail.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVPresentations.h"
#include "shell/QVMainController.h"

#include "core/foundation/QVCheckInfoUtils.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/view/ButtonCustom.h"
#include "core/foundation/view/LabelShake.h"
#include "core/foundation/view/QVColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// The first screen of the app's root stack is the tab shell.
bool isMainTabController(const std::shared_ptr<ui::ViewController>& controller) {
    // A dynamic cast, so a null controller gives false and any subclass of QVMainController
    // counts.
    return std::dynamic_pointer_cast<QVMainController>(controller) != nullptr;
}

} // namespace

QVPatternSetController::QVPatternSetController() = default;

void QVPatternSetController::viewDidLoad() {
    // Falls back to the app delegate's model when none was set through setUserModel before
    // loading.
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    setTitle(base::localized("str_more_set_pattern_lock"));
    auto root = view();
    root->setBackgroundColor(QVColorFromRGB(251, 250, 249));
    const ui::Size screen = ui::Screen::main().bounds().size;
    const double width = screen.width, height = screen.height;
    // Horizontal placement uses the root view's centre, and vertical positions scale from a
    // 667-point height: on a 667 screen the grid top is 188 and the reset button centre is 530.
    const double cx = root->center().x;

    lockThumbnail_ = std::make_shared<QVPatternLockThumbnail>();
    lockThumbnail_->setFrame({cx - 20, 50 * height / 667, 40, 40});
    root->addSubview(lockThumbnail_);

    lbHint_ = std::make_shared<ui::Label>();
    lbHint_->setFont(ui::Font::system(18));
    lbHint_->setTextAlignment(ui::TextAlignment::center);
    lbHint_->setFrame({0, 0, width, 18});
    lbHint_->setCenter({cx, 138 * height / 667});
    LabelShake::setPatternLockHintText(*lbHint_, base::localized("hint_patternLock_draw"));
    root->addSubview(lbHint_);

    vGesture_ = std::make_shared<QVGestureView>();
    vGesture_->setDelegate(std::static_pointer_cast<QVPatternSetController>(sharedSelf()));
    vGesture_->setClip(false);
    // Grid side scales with width from 255 at 375; on a 414-wide screen it is 255 * 414 / 375 =
    // 281.52.
    const double side = 255 * width / 375;
    vGesture_->setFrame({cx - side / 2, 188 * height / 667, side, side});
    root->addSubview(vGesture_);

    resetButton_ = ButtonCustom::qv_createPatternButton(base::localized("hint_patternLock_reset"));
    resetButton_->setFrame({0, 0, 200, 30});
    resetButton_->setCenter({cx, 530 * height / 667});
    resetButton_->addTarget(std::static_pointer_cast<QVPatternSetController>(sharedSelf()),
                            &QVPatternSetController::resetButtonClicked, ui::controlEventTouchUpInside);
    // Hidden until a drawing ends; onGestureInputResult shows it and resetGestureInput hides it
    // again.
    resetButton_->setHidden(true);
    root->addSubview(resetButton_);

    // Reapplies the skip button and the hidden back button when the flag was already set before
    // loading.
    if (canJumpOver_) showJumpButton();
}

void QVPatternSetController::viewWillAppear(bool) {
    // Only jump type 4 gets the custom back button, whose handler skips past the screens beneath
    // it on the stack.
    if (jumpType_ != 4) return;
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTarget(
        ui::Image::named("back"), std::static_pointer_cast<QVPatternSetController>(sharedSelf()),
        &QVPatternSetController::backButtonOnClick));
}

void QVPatternSetController::didReceiveMemoryWarning() { QVLog::warning("didReceiveMemoryWarning"); }

void QVPatternSetController::setCanJumpOver(bool canJumpOver) {
    canJumpOver_ = canJumpOver;
    if (canJumpOver) {
        showJumpButton();
    } else {
        // Clearing removes only the right item; the left item and the hidden back button set by
        // showJumpButton stay as they were.
        navigationItem().setRightBarButtonItem(nullptr);
    }
}

void QVPatternSetController::showJumpButton() {
    auto self = std::static_pointer_cast<QVPatternSetController>(sharedSelf());
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTarget(base::localized("str_jump_over"), self, &QVPatternSetController::onJumpButtonClicked));
    // With no left item and no back button, the screen is left only by finishing or skipping.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
}

std::string QVPatternSetController::convertPasswordToString(const std::vector<std::int64_t>& tags) {
    std::string code;
    code.reserve(tags.size());
    for (std::int64_t tag : tags)
        if (tag >= 0 && tag <= 9) code.push_back(static_cast<char>('0' + tag));
    return code;
}

void QVPatternSetController::onGestureInputResult(const std::vector<std::int64_t>& tags) {
    const std::string code = convertPasswordToString(tags);
    // Shown after every drawing, legal or not, so the user can start over.
    resetButton_->setHidden(false);
    if (!tempPassword_) {
        // An illegal first drawing leaves tempPassword_ empty, so the next drawing again counts as
        // the first.
        if (!QVSettings::isLockPasswordLegal(code)) {
            showPatternError(vGesture_);
            LabelShake::setShakeText(*lbHint_, base::localized("hint_patternLock_draw_error"));
            return;
        }
        tempPassword_ = code;
        // Puts the grid back to normal status straight away for the second drawing.
        vGesture_->setLockStatus(QVGestureView::lockStatusNormal);
        lockThumbnail_->showPatternLock(tags);
        LabelShake::setPatternLockHintText(*lbHint_, base::localized("hint_patternLock_draw_again"));
        return;
    }
    // A mismatch keeps the first code: the second drawing is asked for again until it matches or
    // reset is tapped.
    if (code != *tempPassword_) {
        showPatternError(vGesture_);
        LabelShake::setShakeText(*lbHint_, base::localized("hint_patternLock_draw_diffrent"));
        return;
    }
    // A pattern belongs to the logged-in user; a set-up that has outlived
    // him (a logout while it was on screen) stores nothing.
    if (!hasUser()) return leaveFlow();
    // A user who logged in with a user name keeps the lock under the
    // account's phone number.
    const auto phone = QVSettings::getUserPhonenumber();
    // An absent stored number is checked as an empty string; when the check fails, the model moves
    // the lock to phone-number storage before the code is saved.
    if (!QVCheckInfoUtils::phoneNumCheckout(phone.value_or(""))) {
        if (userModel_) userModel_->convertUsernamePatterlockToPhonenumberStore();
    }
    QVSettings::saveLockPassword(code);
    QVSettings::switchPatternLock(true);
    lockThumbnail_->showPatternLock(tags);
    LabelShake::setPatternLockHintText(*lbHint_, base::localized("hint_patternLock_draw_succeed"));
    leaveAfterSetUp();
}

void QVPatternSetController::leaveAfterSetUp() {
    auto nav = navigationController();
    switch (jumpType_) {
    case 1:
        // With the tab shell at the stack root, selects the home tab and pops there; otherwise the
        // set-up is in a presented flow and dismisses it.
        if (nav && !nav->viewControllers().empty() && isMainTabController(nav->viewControllers().front())) {
            if (auto tabs = std::dynamic_pointer_cast<QVMainController>(nav->viewControllers().front()))
                tabs->showTab(QVMainController::kHomeTab);
            nav->popToRootViewController(true);
        } else {
            QVPresentations::dismissOwnFlow(*this);
        }
        break;
    case 3:
        // The account tab is chosen before the flow closes, so the tabs already show it when the
        // flow is gone.
        jumpToAccountPage();
        leaveFlow();
        break;
    default:
        // Types 0 and 4 and any other value pop to the stack root; without a navigation controller
        // nothing happens.
        if (nav) nav->popToRootViewController(true);
        break;
    }
}

void QVPatternSetController::leaveFlow() {
    auto nav = navigationController();
    // Same test as jump type 1, but the selected tab is left as it is.
    if (nav && !nav->viewControllers().empty() && isMainTabController(nav->viewControllers().front())) {
        nav->popToRootViewController(true);
    } else {
        QVPresentations::dismissOwnFlow(*this);
    }
}

void QVPatternSetController::resetButtonClicked(ui::Control&) { resetGestureInput(); }

void QVPatternSetController::resetGestureInput() {
    lockThumbnail_->clearPatternLock();
    LabelShake::setPatternLockHintText(*lbHint_, base::localized("hint_patternLock_draw"));
    // Dropping the kept code makes the next drawing a first one again.
    tempPassword_.reset();
    resetButton_->setHidden(true);
}

bool QVPatternSetController::hasUser() const {
    // A missing model counts the same as a logged-out user.
    if (userModel_ && userModel_->isLogin()) return true;
    QVLog::warning("No logged-in user: the pattern lock is left as it is");
    return false;
}

void QVPatternSetController::onJumpButtonClicked() {
    // Without a user, the skip only leaves, so the stored switch and code stay untouched.
    if (!hasUser()) return leaveFlow();
    // The same switch-off pair the lock screen writes after a passed switch-off check.
    QVSettings::switchPatternLock(false);
    QVSettings::saveLockPassword("");
    jumpToAccountPage();
    leaveFlow();
}

void QVPatternSetController::jumpToAccountPage() {
    auto app = QVAppDelegate::getInstance();
    // Does nothing when the delegate or its tab controller is absent.
    if (auto tabs = app ? app->getMainController() : nullptr) tabs->showTab(QVMainController::kAccountTab);
}

void QVPatternSetController::backButtonOnClick() {
    auto nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // The password management page, second on the stack beneath this
    // screen; the root when the stack has no such page.
    if (stack.size() > 2) {
        nav->popToViewController(stack[1], true);
    } else {
        nav->popToRootViewController(true);
    }
}
