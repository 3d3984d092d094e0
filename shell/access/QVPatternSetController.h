#pragma once

#include "shell/access/IGestureInputResultDelegate.h"

#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class Control;
class Label;
} // namespace ui
class QVGestureView;
class QVPatternLockThumbnail;
class QVUserModel;

// The screen on which the user sets a new lock pattern by drawing it twice.
// A first drawing of at least 4 tiles is kept and shown in the thumbnail;
// a second equal drawing stores the pattern, switches the lock on and
// leaves the screen as `jumpType` says:
//   1  (after a login on the unlock screen) back to the tabs' home when the
//      stack is the app's own, else out of the presented flow;
//   3  (after a login while no pattern is stored) to the account tab, out of
//      the login flow;
//   0, 4 and others: to the root of the stack.
// With `canJumpOver` the user may skip the set-up, which leaves the lock
// off; the screen then cannot be left backwards.
class QVPatternSetController : public ui::ViewController, public IGestureInputResultDelegate {
public:
    QVPatternSetController();

    std::int64_t jumpType() const { return jumpType_; }
    void setJumpType(std::int64_t type) { jumpType_ = type; }
    bool canJumpOver() const { return canJumpOver_; }
    void setCanJumpOver(bool canJumpOver);
    const std::optional<std::string>& tempPassword() const { return tempPassword_; }
    // The app's user model, which moves a user name's lock to the account's
    // phone number.
    const std::shared_ptr<QVUserModel>& userModel() const { return userModel_; }
    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    const std::shared_ptr<ui::Label>& lbHint() const { return lbHint_; }
    const std::shared_ptr<QVPatternLockThumbnail>& lockThumbnail() const { return lockThumbnail_; }
    const std::shared_ptr<QVGestureView>& vGesture() const { return vGesture_; }
    const std::shared_ptr<ui::Button>& resetButton() const { return resetButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void onGestureInputResult(const std::vector<std::int64_t>& tags) override;
    void resetGestureInput();
    void onJumpButtonClicked();
    void jumpToAccountPage();
    void backButtonOnClick();

    // The pattern code: each tag's digit in drawing order.
    static std::string convertPasswordToString(const std::vector<std::int64_t>& tags);

private:
    void showJumpButton();
    void leaveAfterSetUp();
    // Back to the tabs when this stack is the app's own, else out of the
    // presented flow.
    void leaveFlow();
    void resetButtonClicked(ui::Control& sender);
    // Whether a user is logged in (logged when not): only then is a
    // pattern stored or the lock switched.
    bool hasUser() const;

    std::int64_t jumpType_ = 0;
    bool canJumpOver_ = false;
    std::optional<std::string> tempPassword_;
    std::shared_ptr<ui::Label> lbHint_;
    std::shared_ptr<QVPatternLockThumbnail> lockThumbnail_;
    std::shared_ptr<QVGestureView> vGesture_;
    std::shared_ptr<ui::Button> resetButton_;
    std::shared_ptr<QVUserModel> userModel_;
};
