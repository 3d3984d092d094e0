#pragma once

#include "shell/QVBaseViewController.h"

#include <array>
#include <cstdint>
#include <memory>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class Control;
} // namespace ui
class QVTextField;
class QVUserModel;

// Changes the login password: the current one, the new one and the new one
// again. The checks run in that order when the complete button is pressed;
// the user model ciphers both passwords and sends them. A successful change
// logs the user out: the fields are emptied and the app goes back to the
// home tab. While the request runs the complete button stays disabled, so
// a second tap sends nothing.
class QVPasswordModifyController : public QVBaseViewController {
public:
    QVPasswordModifyController();
    ~QVPasswordModifyController() override;

    const std::shared_ptr<QVTextField>& oldPasswordTextField() const { return oldPasswordTextField_; }
    const std::shared_ptr<QVTextField>& freshPasswordTextField() const { return freshPasswordTextField_; }
    const std::shared_ptr<QVTextField>& freshDupPasswordTextField() const { return freshDupPasswordTextField_; }
    // The show/hide buttons of the three fields, tags 0, 1 and 2.
    const std::shared_ptr<ui::Button>& clearPassWord() const { return showButtons_[0]; }
    const std::shared_ptr<ui::Button>& clearNewPassWord() const { return showButtons_[1]; }
    const std::shared_ptr<ui::Button>& clearConfirm() const { return showButtons_[2]; }
    const std::shared_ptr<ui::Button>& commitButton() const { return commitButton_; }
    const std::shared_ptr<QVUserModel>& userModel() const { return userModel_; }
    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }
    // Whether a change has been sent and its reply has not come yet.
    bool isRequesting() const { return change_ != 0; }

    void viewDidLoad() override;

    void textFieldDidChange(ui::Control& sender);
    // True when any of the three fields is empty.
    bool textFieldEmptyCheckout() const;
    void showPassWord(ui::Control& sender);
    void modifyButtonPressed(ui::Control& sender);
    void onModifyPasswordNotice(const base::Notification& notification);

private:
    void prepareUI();
    // A masked field on its row, with the lock before it and its show button
    // (tag `tag`) after it.
    std::shared_ptr<QVTextField> addRow(double y, std::int64_t tag, const char* placeholderKey);
    void updateCommitButton();
    void leaveAfterChange();

    std::shared_ptr<QVTextField> oldPasswordTextField_;
    std::shared_ptr<QVTextField> freshPasswordTextField_;
    std::shared_ptr<QVTextField> freshDupPasswordTextField_;
    std::array<std::shared_ptr<ui::Button>, 3> showButtons_;
    std::shared_ptr<ui::Button> commitButton_;
    std::shared_ptr<QVUserModel> userModel_;
    std::uint64_t change_ = 0; // the change on its way (0: none)
};
