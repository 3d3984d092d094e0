#pragma once

#include "shell/QVBaseViewController.h"

#include "core/foundation/QVOwnRequests.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class Control;
} // namespace ui
class QVTextField;
class QVUserModel;

// The first step of a password reset: the phone number, for which a reset
// code is asked; once it is sent the segue "reset" leads to the second
// step, for the number the code was sent to. While the code for the same
// number, asked from this screen, is still counting down, the next button
// goes straight on without a new code. It hears code replies only while it
// is shown, and only those of the codes it asked for the number it asked
// last.
class QVResetController : public QVBaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* resetSegue = "reset";

    QVResetController();
    ~QVResetController() override;

    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    const std::shared_ptr<QVTextField>& phoneNum() const { return phoneNum_; }
    const std::shared_ptr<ui::Button>& clearPhone() const { return clearPhone_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    bool isQuerying() const { return isQuerying_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    void textFieldDidChange(ui::Control& sender);
    void deletePhoneNumber(ui::Control& sender);
    void backButtonClick();
    void getVerifyCode(ui::Control& sender);
    void onGetVerifyCode(const base::Notification& notification);

private:
    void prepareUI();
    void askCode();

    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<QVTextField> phoneNum_;
    std::shared_ptr<ui::Button> clearPhone_;
    std::shared_ptr<ui::Button> nextButton_;
    // The number of the last code asked from this screen, and whether its
    // reply is still awaited.
    std::optional<std::string> tempPhonenumber_;
    bool isQuerying_ = false;
    QVOwnRequests codes_;
};
