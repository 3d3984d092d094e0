#pragma once

#include "shell/IQVTypedScreen.h"
#include "shell/QVBaseViewController.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class BarButtonItem;
class Button;
class Control;
class NavigationController;
} // namespace ui
class QVTextField;
class QVUserModel;

// The screen on which a user logs in with a phone number or a user name and
// a password. How it was reached is its `loginType`:
//   0  the login flow, presented from any screen that needs a login (also
//      by the unlock screen after the last wrong pattern and from its
//      forgot-pattern button); back dismisses the flow, the name field
//      starts with the last login name;
//   2  (kSwitchAccountLogin) opened by the switch-account button of the
//      unlock screen (pushed on its flow; back pops) or of the pattern check
//      (the root of a flow of its own; back closes it).
// After a login the user sets a lock pattern (when the lock is on and none
// is stored, or after a switch-account login) or goes to the account tab. A
// failed login keeps the form for another try, whatever the type, so the
// app is never left unlocked without a login.
//
// It stays under the registration and reset screens it leads to, and takes
// the answers of its own logins only: those it sends, and the login that
// follows a registration made from the screen above it (awaitLogin).
class QVLoginController : public QVBaseViewController,
                          public IQVTypedScreen,
                          public ui::TextFieldDelegate,
                          public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* registSegue = "regist";
    static constexpr const char* forgotSegue = "forgot";
    // The `loginType` of the login the unlock screen's switch-account button
    // pushes.
    static constexpr std::int64_t kSwitchAccountLogin = 2;

    QVLoginController();
    ~QVLoginController() override;

    std::int64_t loginType() const { return loginType_; }
    void setType(std::int64_t type) override { loginType_ = type; }
    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    const std::shared_ptr<QVTextField>& phoneNum() const { return phoneNum_; }
    const std::shared_ptr<QVTextField>& passWord() const { return passWord_; }
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& clearPhone() const { return clearPhone_; }
    const std::shared_ptr<ui::Button>& clearPassWord() const { return clearPassWord_; }
    const std::shared_ptr<ui::Button>& showPassWordButton() const { return showPassWord_; }
    const std::shared_ptr<ui::Button>& registNow() const { return registNow_; }
    const std::shared_ptr<ui::Button>& forgotPassword() const { return forgotPassword_; }
    const std::shared_ptr<ui::BarButtonItem>& backItem() const { return backItem_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    // The edge swipe never goes back from here or from the screens above.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;

    void backButtonOnClick();
    void textFieldDidChange(ui::Control& sender);
    void deletePhoneNumber(ui::Control& sender);
    void showPassWord(ui::Control& sender);
    void onLoginButtonPressed(ui::Control& sender);
    // The login `login`, sent by the user model after a registration made
    // above this screen, is this screen's: it handles its answer as that of
    // a login it sent.
    void awaitLogin(std::uint64_t login);
    void onUserLogin(const base::Notification& notification);
    void onQueryAccountInfo(const base::Notification& notification);

private:
    void prepareUI();
    void updateLoginButton();
    // Sends the login with the fields' contents, the password enciphered.
    void sendLogin();
    void onLoginSucceeded();
    void handleRegistErrorPopRegistController();
    void clearPasswordAfterSuccess();
    void endRelogin();

    std::int64_t loginType_ = 0;
    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<QVTextField> phoneNum_;
    std::shared_ptr<QVTextField> passWord_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> clearPhone_;
    std::shared_ptr<ui::Button> clearPassWord_;
    std::shared_ptr<ui::Button> showPassWord_;
    std::shared_ptr<ui::Button> registNow_;
    std::shared_ptr<ui::Button> forgotPassword_;
    std::shared_ptr<ui::BarButtonItem> backItem_;
    // The stack whose edge swipe this screen holds back, and the delegate
    // the swipe had before, given back when the screen leaves the stack.
    std::weak_ptr<ui::NavigationController> swipeNavigation_;
    std::weak_ptr<ui::GestureRecognizerDelegate> swipeDelegate_;
    // A login sent from this screen may be sent once more when the account
    // query that follows it finds no session: with the fields' contents while
    // they hold what was typed, else (the password emptied on the way out)
    // with the name and the cipher that were sent.
    bool reloginAllowed_ = false;
    bool passwordEmptied_ = false;
    std::string sentName_;
    std::string sentCipher_;
    // A login succeeded and the screen has left (or is leaving) for what
    // follows it.
    bool leftAfterSuccess_ = false;
    // The number of this screen's login on its way (0: none); withdrawn when
    // the person leaves the screen before its answer.
    std::uint64_t loginOnItsWay_ = 0;
};
