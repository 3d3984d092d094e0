/*
 * Builds three masked password rows and a complete button, checks the form on a press, and sends
 * the change through the user model. It then waits for the user_modifypassword notification that
 * carries its own request number. change_ holds that number while the reply is pending. A non-zero
 * value keeps the button disabled and makes a further press return at once. The reply handler
 * clears change_, then either empties the form on success or shows a toast and re-enables the
 * button on failure. The observer is added in viewDidLoad and removed in the destructor.
 */
#include "shell/access/QVPasswordModifyController.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/QVToast.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr double kModifyTopInset = 15;
constexpr double kModifySideInset = 15; // the rows and the button, on each side
constexpr double kIconSide = 20;
constexpr double kModifyButtonGap = 30;
constexpr double kButtonHeight = 50;

} // namespace

QVPasswordModifyController::QVPasswordModifyController() = default;

// Unregisters this screen from the notification helper, the counterpart of the addObserver in
// viewDidLoad.
QVPasswordModifyController::~QVPasswordModifyController() { QVNotificationHelper::removeObserver(this); }

void QVPasswordModifyController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(StringColor::qv_colorWithHexString("F1F1F1"));
    auto self = std::static_pointer_cast<QVPasswordModifyController>(sharedSelf());

    const double row = QVAccessForm::kRowHeight;
    // Rows are stacked one row height apart from y = 15. Each tag is also the field's index in
    // showButtons_ and in the array that showPassWord builds.
    oldPasswordTextField_ = addRow(kModifyTopInset, 0, "hint_input_origin_password");
    freshPasswordTextField_ = addRow(kModifyTopInset + row, 1, "hint_input_new_password");
    freshDupPasswordTextField_ = addRow(kModifyTopInset + 2 * row, 2, "hint_input_confirm_password");

    const double width = root->bounds().size.width;
    // The button goes 30 points below the third row. The setFrame after it then insets it 15
    // points on each side at 50 high, so a 375-wide view gives a 345-wide button.
    commitButton_ = QVAccessForm::addMainButton(*root, kModifyTopInset + 3 * row + kModifyButtonGap, width, "str_complete");
    commitButton_->setFrame({kModifySideInset, kModifyTopInset + 3 * row + kModifyButtonGap, width - 2 * kModifySideInset, kButtonHeight});
    commitButton_->addTarget(self, &QVPasswordModifyController::modifyButtonPressed, ui::controlEventTouchUpInside);
    QVAccessForm::resignKeyboardOnTap(*root);

    BRQStatistics::sendEvent(QVStatsActions::PasswordModifyLoaded);
    // The app delegate's model is used only when none was set through setUserModel before the view
    // loaded.
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    QVNotificationHelper::addObserver(self, &QVPasswordModifyController::onModifyPasswordNotice,
                                      QVNotificationName::user_modifypassword);
    // Leaves the complete button disabled until all three fields hold text.
    prepareUI();
}

std::shared_ptr<QVTextField> QVPasswordModifyController::addRow(double y, std::int64_t tag,
                                                                const char* placeholderKey) {
    auto root = view();
    // The row takes the view width less 15 on each side.
    const double width = root->bounds().size.width - 2 * kModifySideInset;
    auto field =
        QVAccessForm::addField(*root, y, width, placeholderKey, 0, true, QVAccessForm::kSmallButton + kIconSide);
    // The row inset on both sides, the field and its buttons inside it.
    if (auto rowView = field->superview()) rowView->setFrame({kModifySideInset, y, width, QVAccessForm::kRowHeight});
    field->setKeyboardType(ui::KeyboardType::numbersAndPunctuation);
    field->setClearButtonMode(ui::ClearButtonMode::whileEditing);
    field->addTarget(std::static_pointer_cast<QVPasswordModifyController>(sharedSelf()),
                     &QVPasswordModifyController::textFieldDidChange, ui::controlEventEditingChanged);
    // The lock in front of the field.
    const ui::Rect f = field->frame();
    auto icon = std::make_shared<ui::ImageView>(ui::Image::named("lock"));
    icon->setFrame({f.origin.x, (f.size.height - kIconSide) / 2, kIconSide, kIconSide});
    // Moves the field 28 points right, past the 20-point lock and an 8-point gap.
    field->setFrame({f.origin.x + kIconSide + 8, f.origin.y, f.size.width - 8, f.size.height});
    if (auto rowView = field->superview()) rowView->addSubview(icon);

    auto show = QVAccessForm::addShowButton(*field, tag);
    show->addTarget(std::static_pointer_cast<QVPasswordModifyController>(sharedSelf()),
                    &QVPasswordModifyController::showPassWord, ui::controlEventTouchUpInside);
    showButtons_[static_cast<std::size_t>(tag)] = show;
    return field;
}

void QVPasswordModifyController::prepareUI() {
    setTitle(base::localized("str_title_modify_password"));
    commitButton_->setEnabled(false);
}

bool QVPasswordModifyController::textFieldEmptyCheckout() const {
    return oldPasswordTextField_->text().empty() || freshPasswordTextField_->text().empty() ||
           freshDupPasswordTextField_->text().empty();
}

void QVPasswordModifyController::updateCommitButton() {
    // The button is enabled only when no change is pending and all three fields are filled.
    commitButton_->setEnabled(change_ == 0 && !textFieldEmptyCheckout());
}

void QVPasswordModifyController::textFieldDidChange(ui::Control&) { updateCommitButton(); }

void QVPasswordModifyController::showPassWord(ui::Control& sender) {
    const std::int64_t tag = sender.tag();
    const std::shared_ptr<QVTextField> fields[] = {oldPasswordTextField_, freshPasswordTextField_,
                                                   freshDupPasswordTextField_};
    // Tags outside 0 to 2 only flip the sender's selected state and leave every field's masking
    // unchanged.
    if (tag >= 0 && tag < 3) {
        QVAccessForm::toggleMasking(*showButtons_[static_cast<std::size_t>(tag)], *fields[tag]);
    } else {
        sender.setSelected(!sender.isSelected());
    }
}

void QVPasswordModifyController::modifyButtonPressed(ui::Control&) {
    // The checks run in a fixed order and stop at the first failure: pending request, current
    // password length, new and confirm, same as current, then model.
    if (change_ != 0) return;
    if (oldPasswordTextField_->passwordLengthError()) return;
    if (QVAccessForm::newPasswordError(*freshPasswordTextField_, *freshDupPasswordTextField_)) return;
    const std::string& fresh = freshPasswordTextField_->text();
    if (fresh == oldPasswordTextField_->text()) {
        QVToast::show(base::localized("hint_alert_password_same"));
        return;
    }
    if (!userModel_) return;
    // Keeps the request number, so updateCommitButton now disables the button until the reply
    // arrives.
    change_ = userModel_->modifyPassword(oldPasswordTextField_->text(), fresh);
    updateCommitButton();
}

void QVPasswordModifyController::onModifyPasswordNotice(const base::Notification& notification) {
    // A reply to a change this screen did not send (another instance's)
    // leaves the form alone.
    if (change_ == 0 || QVOwnRequests::requestOf(notification) != change_) return;
    // Cleared before the result is read, so a failure's updateCommitButton can enable the button
    // again.
    change_ = 0;
    const auto result = QVAccessForm::resultOf(notification);
    if (succeeded(result)) return leaveAfterChange();
    QVAccessForm::toastFailure(result, "hint_modifypassword_error");
    updateCommitButton();
}

void QVPasswordModifyController::leaveAfterChange() {
    // The typed passwords do not outlive the change.
    view()->endEditing(true);
    for (const auto& field : {oldPasswordTextField_, freshPasswordTextField_, freshDupPasswordTextField_})
        field->setText({});
    updateCommitButton();
    // The change logged the user out: the shell has already taken the app
    // back to the home tab.
}
