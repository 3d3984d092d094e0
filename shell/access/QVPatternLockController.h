#pragma once

#include "shell/access/IGestureInputResultDelegate.h"

#include "core/foundation/QVSettings.h"

#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ProgressHud;
class Window;
} // namespace ui
class QVGestureView;
class RequestResult;
namespace base {
struct Notification;
}
class QVUserModel;

// The screen that asks for the stored lock pattern:
//   type 0, when the app starts or comes back: the right pattern logs the
//     user in again with the stored phone number and password and leaves
//     the presented flow once that login is answered (a refusal ends the
//     session and leads to the login flow; without a network the held
//     session goes on); the window stays at the alert level while shown;
//   type 1, before a new pattern is set: leads to the set-up;
//   type 2, before the lock is switched off: switches it off and goes back.
// Five wrong drawings in all, counted per user across restarts: the fifth
// clears the stored pattern, logs the user out (the shell takes the app
// back to the home tab) and leads, after an alert, to the login flow.
// Forgetting the pattern does the same without the alert. Switching the
// account only opens the login screen, in a presented flow, which the end of
// the session at another person's login leaves in front: going back, the
// right pattern still unlocks; a check passed by a login there leaves.
class QVPatternLockController : public ui::ViewController, public IGestureInputResultDelegate {
public:
    static constexpr std::int64_t typeUnlock = 0;
    static constexpr std::int64_t typeVerifyBeforeChange = 1;
    static constexpr std::int64_t typeVerifyBeforeSwitchOff = 2;

    QVPatternLockController();
    ~QVPatternLockController() override;

    std::int64_t patternLockType() const { return patternLockType_; }
    void setPatternLockType(std::int64_t type) { patternLockType_ = type; }
    std::shared_ptr<ui::Window> window() const { return window_.lock(); }
    void setWindow(std::weak_ptr<ui::Window> window) { window_ = std::move(window); }
    std::int64_t errorTimes() const { return errorTimes_; }
    // The right pattern was drawn and its login waits for its answer.
    bool isLoggingIn() const { return unlockLogin_ != 0; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<QVUserModel>& userModel() const { return userModel_; }
    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    const std::shared_ptr<ui::Label>& lbPhoneNumber() const { return lbPhoneNumber_; }
    const std::shared_ptr<ui::ImageView>& ivPortrait() const { return ivPortrait_; }
    const std::shared_ptr<QVGestureView>& vGesture() const { return vGesture_; }
    const std::shared_ptr<ui::Button>& forgetButton() const { return forgetButton_; }
    const std::shared_ptr<ui::Button>& switchAccountButton() const { return switchAccountButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void onGestureInputResult(const std::vector<std::int64_t>& tags) override;
    void onForgetPasswordButtonClicked(ui::Control& sender);
    void onSwitchAccountButtonClicked(ui::Control& sender);

    // The phone number as the label shows it: the 4th to the 7th character
    // (UTF-16 units) masked; a text shorter than 7 units masked whole.
    static std::string maskedPhoneNumber(const std::string& phone);

private:
    void onRightPattern();
    void sendUnlockLogin();
    void onUserLogin(const base::Notification& notification);
    // Whether the login answered is one from this check's switch-account
    // flow that got in, after which the check has left.
    bool leavesAfterSwitchLogin(const base::Notification& notification);
    // The platform answered the login and refused it (not a network failure).
    static bool isRefusal(const std::shared_ptr<RequestResult>& result);
    void onLockedOut();
    // Forgets the pattern (and restores the tries) of the current user and
    // logs out.
    void forgetPatternAndLogout();
    // The login flow over whatever the logout left on screen.
    static void presentLogin();

    std::int64_t patternLockType_ = typeUnlock;
    std::weak_ptr<ui::Window> window_;
    std::int64_t errorTimes_ = QVSettings::kLockTries;
    std::optional<std::string> phoneNumber_;
    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<ui::Label> lbPhoneNumber_;
    std::shared_ptr<ui::ImageView> ivPortrait_;
    std::shared_ptr<QVGestureView> vGesture_;
    std::shared_ptr<ui::Button> forgetButton_;
    std::shared_ptr<ui::Button> switchAccountButton_;
    // The unlock's login on its way (0: none), and its wait notice.
    std::uint64_t unlockLogin_ = 0;
    std::shared_ptr<ui::ProgressHud> waitNotice_;
    // The flow this check presented for the switch of account.
    std::weak_ptr<ui::ViewController> switchFlow_;
};
