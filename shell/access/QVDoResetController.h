#pragma once

#include "shell/QVBaseViewController.h"

#include "core/foundation/QVOwnRequests.h"
#include "core/models/user/CountdownTimerMonitor.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class Control;
class Label;
} // namespace ui
class QVTextField;
class QVUserModel;

// The second step of a password reset: the SMS code and the new password
// twice. The code button shows the reset countdown and asks a new code once
// it is over. A successful reset goes back to the root of the stack (the
// login screen in the login flow) with the fields emptied.
class QVDoResetController : public QVBaseViewController,
                            public ui::TextFieldDelegate,
                            public CountdownTimerMonitor {
public:
    static constexpr std::int64_t kCheckPasswordTag = 0;
    static constexpr std::int64_t kPasswordTag = 1;
    static constexpr std::int64_t kCodeTag = 2;

    QVDoResetController();
    ~QVDoResetController() override;

    void setPhoneNumber(std::string phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
    const std::string& phoneNumber() const { return phoneNumber_; }
    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    const std::shared_ptr<QVTextField>& verifyCode() const { return verifyCode_; }
    const std::shared_ptr<QVTextField>& passWord() const { return passWord_; }
    const std::shared_ptr<QVTextField>& checkPassWord() const { return checkPassWord_; }
    const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& registButton() const { return registButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& showPasswordButton() const { return showPassword_; }
    const std::shared_ptr<ui::Button>& showCheckPasswordButton() const { return showCheckPassword_; }
    const std::shared_ptr<ui::Button>& deletePassword() const { return deletePassword_; }
    const std::shared_ptr<ui::Button>& deleteCheckPassword() const { return deleteCheckPassword_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void textFieldChange(ui::Control& sender);
    // True when the code or either password is empty.
    bool textFieldEmptyCheckout() const;
    void deleteText(ui::Control& sender);
    void showPassword(ui::Control& sender);
    void backButtonClick();
    void getVerifyCode(ui::Control& sender);
    void resetPassword(ui::Control& sender);
    void onGetVerifyCode(const base::Notification& notification);
    void onUserReset(const base::Notification& notification);
    void onCountdownEvent(std::int64_t secondsLeft) override;

private:
    void prepareUI();
    // The complete button: enabled while the three fields hold text and no
    // reset is on its way.
    void updateCompleteButton();

    std::string phoneNumber_;
    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<QVTextField> verifyCode_;
    std::shared_ptr<QVTextField> passWord_;
    std::shared_ptr<QVTextField> checkPassWord_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> registButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> showPassword_;
    std::shared_ptr<ui::Button> showCheckPassword_;
    std::shared_ptr<ui::Button> deletePassword_;
    std::shared_ptr<ui::Button> deleteCheckPassword_;
    // The reset on its way (0: none), and the codes asked here: only their
    // answers are this screen's.
    std::uint64_t reset_ = 0;
    QVOwnRequests codes_;
};
