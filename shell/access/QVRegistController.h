#pragma once

#include "shell/QVBaseViewController.h"

#include "core/foundation/QVOwnRequests.h"
#include "core/models/user/CountdownTimerMonitor.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>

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

// Registration with a mobile phone number, an SMS code and a password typed
// twice, once the terms of use and the privacy terms are accepted. The code
// button shows the model's one countdown while it runs, also when the
// screen is opened again before it ends. After a successful registration
// the model logs the new user in; the login screen beneath takes it from
// there (the pattern set-up, or this screen popped when that login fails).
class QVRegistController : public QVBaseViewController,
                           public ui::TextFieldDelegate,
                           public CountdownTimerMonitor {
public:
    static constexpr std::int64_t kPhoneTag = 0;
    static constexpr std::int64_t kCodeTag = 1;
    static constexpr std::int64_t kPasswordTag = 2;
    static constexpr std::int64_t kCheckPasswordTag = 3;

    QVRegistController();
    ~QVRegistController() override;

    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    const std::shared_ptr<QVTextField>& phoneNum() const { return phoneNum_; }
    const std::shared_ptr<QVTextField>& verifyCode() const { return verifyCode_; }
    const std::shared_ptr<QVTextField>& passWord() const { return passWord_; }
    const std::shared_ptr<QVTextField>& checkPassWord() const { return checkPassWord_; }
    const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& registButton() const { return registButton_; }
    // The clear buttons, by the tag of their field.
    const std::shared_ptr<ui::Button>& clearButton(std::int64_t tag) const { return clear_[tag & 3]; }
    const std::shared_ptr<ui::Button>& hidePassword() const { return hidePassword_; }
    const std::shared_ptr<ui::Button>& hideCheckPassword() const { return hideCheckPassword_; }
    const std::shared_ptr<ui::Button>& agreeButton() const { return agreeButton_; }
    const std::shared_ptr<ui::Button>& terms() const { return terms_; }
    const std::shared_ptr<ui::Button>& privacy() const { return privacy_; }
    const std::shared_ptr<ui::Button>& login() const { return login_; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void textFieldDidChange(ui::Control& sender);
    // True while the register button must stay disabled: a field is empty or
    // the agreement is not ticked.
    bool checkRegistButtonByAgree() const;
    void chooseAgree(ui::Control& sender);
    void deletePhoneNumber(ui::Control& sender);
    void showPassword(ui::Control& sender);
    void backButtonClick();
    void changeToLogin(ui::Control& sender);
    void getVerifyCode(ui::Control& sender);
    void onRegistButtonPress(ui::Control& sender);
    void showRegistTerms(ui::Control& sender);
    void onGetVerifyCode(const base::Notification& notification);
    void onUserRegist(const base::Notification& notification);
    void onCountdownEvent(std::int64_t secondsLeft) override;

private:
    void prepareUI();
    void pickUpCountdown();
    QVTextField* fieldWithTag(std::int64_t tag) const;

    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<QVTextField> phoneNum_;
    std::shared_ptr<QVTextField> verifyCode_;
    std::shared_ptr<QVTextField> passWord_;
    std::shared_ptr<QVTextField> checkPassWord_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> registButton_;
    std::shared_ptr<ui::Button> clear_[4];
    std::shared_ptr<ui::Button> hidePassword_;
    std::shared_ptr<ui::Button> hideCheckPassword_;
    std::shared_ptr<ui::Button> agreeButton_;
    std::shared_ptr<ui::Button> terms_;
    std::shared_ptr<ui::Button> privacy_;
    std::shared_ptr<ui::Button> login_;
    // Enabled while no registration is on its way, the four fields hold text
    // and the agreement is ticked.
    void updateRegistButton();

    // The registration succeeded: the passwords go from the fields once the
    // screen is covered or left.
    bool registered_ = false;
    // The registration on its way (0: none) and the codes asked here: only
    // their answers are this screen's.
    std::uint64_t registration_ = 0;
    QVOwnRequests codes_;
};
