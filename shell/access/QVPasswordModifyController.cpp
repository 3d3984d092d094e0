#include "shell/access/QVPasswordModifyController.h"

#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVMainController.h"

#include "core/foundation/QVNotificationHelper.h"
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
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kSideInset = 15;
constexpr double kRowHeight = 50;
constexpr double kButtonGap = 30;

} // namespace

QVPasswordModifyController::QVPasswordModifyController() = default;

QVPasswordModifyController::~QVPasswordModifyController() { QVNotificationHelper::removeObserver(this); }

void QVPasswordModifyController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(StringColor::qv_colorWithHexString("F1F1F1"));
    auto self = std::static_pointer_cast<QVPasswordModifyController>(sharedSelf());

    oldPasswordTextField_ = addRow(kSideInset, 0);
    freshPasswordTextField_ = addRow(kSideInset + kRowHeight, 1);
    freshDupPasswordTextField_ = addRow(kSideInset + 2 * kRowHeight, 2);

    const double width = root->bounds().size.width - 2 * kSideInset;
    commitButton_ = std::make_shared<ui::Button>(
        ui::Rect{kSideInset, kSideInset + 3 * kRowHeight + kButtonGap, width, kRowHeight});
    commitButton_->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    commitButton_->addTarget(self, &QVPasswordModifyController::modifyButtonPressed, ui::controlEventTouchUpInside);
    root->addSubview(commitButton_);

    std::weak_ptr<QVPasswordModifyController> weak = self;
    root->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->tap();
    }));

    BRQStatistics::sendEvent(QVStatsActions::PasswordModifyLoaded);
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    QVNotificationHelper::addObserver(self, &QVPasswordModifyController::onModifyPasswordNotice,
                                      QVNotificationName::user_modifypassword);
    prepareUI();
}

std::shared_ptr<QVTextField> QVPasswordModifyController::addRow(double y, std::int64_t tag) {
    auto root = view();
    const double width = root->bounds().size.width - 2 * kSideInset;
    auto row = std::make_shared<ui::View>(ui::Rect{kSideInset, y, width, kRowHeight});
    row->setBackgroundColor(ui::Color::whiteColor());

    auto icon = std::make_shared<ui::ImageView>(ui::Image::named("lock"));
    icon->setFrame({12, (kRowHeight - 20) / 2, 20, 20});
    row->addSubview(icon);

    auto field = std::make_shared<QVTextField>(ui::Rect{44, 5, width - 44 - 44, kRowHeight - 10});
    field->setTag(0);
    field->setSecureTextEntry(true);
    field->setKeyboardType(ui::KeyboardType::numbersAndPunctuation);
    field->setClearButtonMode(ui::ClearButtonMode::whileEditing);
    field->setFont(ui::Font::system(15));
    field->addTarget(std::static_pointer_cast<QVPasswordModifyController>(sharedSelf()),
                     &QVPasswordModifyController::textFieldDidChange, ui::controlEventEditingChanged);
    row->addSubview(field);

    auto show = std::make_shared<ui::Button>(ui::Rect{width - 44, 0, 44, kRowHeight});
    show->setTag(tag);
    show->setImage(ui::Image::named("hide"), ui::controlStateNormal);
    show->setImage(ui::Image::named("show"), ui::controlStateSelected);
    show->addTarget(std::static_pointer_cast<QVPasswordModifyController>(sharedSelf()),
                    &QVPasswordModifyController::showPassWord, ui::controlEventTouchUpInside);
    row->addSubview(show);
    showButtons_[static_cast<std::size_t>(tag)] = show;

    auto separator = std::make_shared<ui::View>(ui::Rect{0, kRowHeight - 0.5, width, 0.5});
    separator->setBackgroundColor(StringColor::qv_colorWithHexString("DCDCDC"));
    row->addSubview(separator);

    root->addSubview(row);
    return field;
}

void QVPasswordModifyController::prepareUI() {
    setTitle(base::localized("str_title_modify_password"));
    oldPasswordTextField_->setPlaceholder(base::localized("hint_input_origin_password"));
    freshPasswordTextField_->setPlaceholder(base::localized("hint_input_new_password"));
    freshDupPasswordTextField_->setPlaceholder(base::localized("hint_input_confirm_password"));
    commitButton_->setTitle(base::localized("str_complete"), ui::controlStateNormal);
    commitButton_->setBackgroundImage(ui::Image::named("button_all"), ui::controlStateNormal);
    commitButton_->setEnabled(false);
}

bool QVPasswordModifyController::textFieldEmptyCheckout() const {
    return oldPasswordTextField_->text().empty() || freshPasswordTextField_->text().empty() ||
           freshDupPasswordTextField_->text().empty();
}

void QVPasswordModifyController::updateCommitButton() {
    commitButton_->setEnabled(!requesting_ && !textFieldEmptyCheckout());
}

void QVPasswordModifyController::textFieldDidChange(ui::Control&) { updateCommitButton(); }

void QVPasswordModifyController::showPassWord(ui::Control& sender) {
    const std::int64_t tag = sender.tag();
    const std::shared_ptr<QVTextField> fields[] = {oldPasswordTextField_, freshPasswordTextField_,
                                                   freshDupPasswordTextField_};
    if (tag >= 0 && tag < 3) {
        auto& field = *fields[tag];
        field.setSecureTextEntry(!field.isSecureTextEntry());
    }
    sender.setSelected(!sender.isSelected());
}

void QVPasswordModifyController::tap() { view()->endEditing(true); }

void QVPasswordModifyController::modifyButtonPressed(ui::Control&) {
    if (requesting_) return;
    if (oldPasswordTextField_->passwordLengthError()) return;
    if (freshPasswordTextField_->spacingCheckout()) return;
    if (freshPasswordTextField_->passwordFormateError()) return;
    const std::string& fresh = freshPasswordTextField_->text();
    if (fresh != freshDupPasswordTextField_->text()) {
        QVToast::show(base::localized("hint_alert_password_diff"));
        return;
    }
    if (fresh == oldPasswordTextField_->text()) {
        QVToast::show(base::localized("hint_alert_password_same"));
        return;
    }
    if (!userModel_) return;
    requesting_ = true;
    updateCommitButton();
    userModel_->modifyPassword(oldPasswordTextField_->text(), fresh);
}

void QVPasswordModifyController::onModifyPasswordNotice(const base::Notification& notification) {
    // A reply to a change this screen did not send (another instance's)
    // leaves the form alone.
    if (!requesting_) return;
    requesting_ = false;
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    if (succeeded(result)) return leaveAfterChange();
    const std::string message = result ? result->message : std::string();
    QVToast::show(message.empty() ? base::localized("hint_modifypassword_error") : message);
    updateCommitButton();
}

void QVPasswordModifyController::leaveAfterChange() {
    // The typed passwords do not outlive the change.
    view()->endEditing(true);
    for (const auto& field : {oldPasswordTextField_, freshPasswordTextField_, freshDupPasswordTextField_})
        field->setText({});
    updateCommitButton();
    if (auto app = QVAppDelegate::getInstance()) {
        if (auto tabs = app->getMainController()) {
            tabs->setSelectedIndex(QVMainController::kHomeTab);
            tabs->setTitle(QVMainController::titleForTab(QVMainController::kHomeTab));
        }
    }
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
