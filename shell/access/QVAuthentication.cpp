/*
 * Builds a two-row identity form and a main button, then sends the typed name and card number to
 * the user model to get the authentication page's address. It pushes a web controller on that
 * address. Tags 0 and 1 pair each field with its clear button, so `textFieldDidChange` and
 * `deletePhoneNumber` pick the field, its clear button and the other field by the sender's tag.
 * The user model is taken from the app delegate on first use unless one was set. When `type_` is
 * `kPresented`, the screen adds its own back item and becomes the web page's delegate, so the
 * page's dismissal ends the presented flow.
 */
#include "shell/access/QVAuthentication.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVTextField.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVPresentations.h"
#include "shell/QVWebViewController.h"
#include "shell/views/QVLabel.h"

#include "core/foundation/QVTextUtils.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {

// A row is inset 15 on each side and holds an 80-wide label, the field, and a 44-square clear
// button at the right edge.
constexpr double kTopInset = 15;
constexpr double kSideInset = 15;
constexpr double kRowHeight = QVAccessForm::kRowHeight;
constexpr double kLabelWidth = 80;
constexpr double kClearSize = 44;
constexpr double kButtonGap = 30;

} // namespace

QVAuthentication::QVAuthentication() = default;

// Returns the model given through `setUserModel`, else the app delegate's model. It stays empty if
// there is no app instance, so callers check it.
const std::shared_ptr<QVUserModel>& QVAuthentication::userModel() {
    if (!userModel_)
        if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    return userModel_;
}

void QVAuthentication::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(StringColor::qv_colorWithHexString("#F1F1F1"));
    auto self = std::static_pointer_cast<QVAuthentication>(sharedSelf());

    realName_ = std::make_shared<ui::TextField>();
    // Tag 0 ties the name field to its clear button; the card number row uses tag 1.
    realName_->setTag(0);
    realName_->setPlaceholder(base::localized("hint_input_real_name"));
    clearName_ = std::make_shared<ui::Button>();
    clearName_->setTag(0);
    addRow(kTopInset, "str_real_name", realName_, clearName_);

    cardNumber_ = std::make_shared<QVTextField>();
    cardNumber_->setTag(1);
    cardNumber_->setPlaceholder(base::localized("hint_input_identity_card"));
    cardNumber_->setKeyboardType(ui::KeyboardType::asciiCapable);
    clearNumber_ = std::make_shared<ui::Button>();
    clearNumber_->setTag(1);
    addRow(kTopInset + kRowHeight, "str_identity_card", cardNumber_, clearNumber_);

    // The main button sits below both rows plus a gap: y = 15 + 2 × row height + 30.
    authentication_ = QVAccessForm::addMainButton(*root, kTopInset + 2 * kRowHeight + kButtonGap,
                                                  root->bounds().size.width, "str_authentication");
    authentication_->addTarget(self, &QVAuthentication::onAuthentication, ui::controlEventTouchUpInside);
    QVAccessForm::resignKeyboardOnTap(*root);
    // Must run after the controls exist, because it hides the clear buttons, disables the main
    // button and hooks the fields.
    prepareUI();
}

void QVAuthentication::addRow(double top, const char* labelKey, const std::shared_ptr<ui::TextField>& field,
                              const std::shared_ptr<ui::Button>& clear) {
    auto root = view();
    const double width = root->bounds().size.width;
    auto row = std::make_shared<ui::View>(ui::Rect{0, top, width, kRowHeight});
    row->setBackgroundColor(ui::Color::whiteColor());

    auto label = QVLabel::labelWithText(base::localized(labelKey), 16, "#333333");
    label->setFrame({kSideInset, 0, kLabelWidth, kRowHeight});
    row->addSubview(label);

    // The field fills what the label and clear button leave, 5 in from top and bottom. On a
    // 375-wide view it is 375 − 30 − 80 − 44 = 221 wide.
    field->setFrame({kSideInset + kLabelWidth, 5, width - 2 * kSideInset - kLabelWidth - kClearSize, kRowHeight - 10});
    field->setFont(ui::Font::system(16));
    row->addSubview(field);

    // The clear button is centred vertically in the row: y = (row height − 44) / 2.
    clear->setFrame({width - kSideInset - kClearSize, (kRowHeight - kClearSize) / 2, kClearSize, kClearSize});
    clear->setImage(ui::Image::named("input_clear"), ui::controlStateNormal);
    // Both rows' clear buttons go to `deletePhoneNumber`, which uses the sender's tag to know
    // which field to empty.
    clear->addTarget(std::static_pointer_cast<QVAuthentication>(sharedSelf()), &QVAuthentication::deletePhoneNumber,
                     ui::controlEventTouchUpInside);
    row->addSubview(clear);

    auto separator = std::make_shared<ui::View>(ui::Rect{0, kRowHeight - 0.5, width, 0.5});
    separator->setBackgroundColor(StringColor::qv_colorWithHexString("#DCDCDC"));
    row->addSubview(separator);
    root->addSubview(row);
}

void QVAuthentication::prepareUI() {
    navigationItem().setTitle(base::localized("str_title_authentication"));
    clearName_->setHidden(true);
    clearNumber_->setHidden(true);
    // Stays disabled until both fields hold text.
    authentication_->setEnabled(false);
    auto self = std::static_pointer_cast<QVAuthentication>(sharedSelf());
    realName_->addTarget(self, &QVAuthentication::textFieldDidChange, ui::controlEventEditingChanged);
    cardNumber_->addTarget(self, &QVAuthentication::textFieldDidChange, ui::controlEventEditingChanged);
}

void QVAuthentication::viewWillAppear(bool) {
    // Only a presented screen gets this back item; a pushed one keeps the navigation controller's
    // own.
    if (type_ != kPresented) return;
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTarget(
        ui::Image::named("back"), std::static_pointer_cast<QVAuthentication>(sharedSelf()),
        &QVAuthentication::backButtonOnClick));
}

void QVAuthentication::backButtonOnClick() {
    if (type_ != kPresented) return;
    view()->endEditing(true);
    dismissViewController(true);
}

void QVAuthentication::textFieldDidChange(ui::Control& sender) {
    const std::int64_t tag = sender.tag();
    if (tag != 0 && tag != 1) return;
    // The card field is a `QVTextField`, so it is cast to `ui::TextField` to give both branches
    // one type.
    const auto& field = tag == 0 ? realName_ : std::static_pointer_cast<ui::TextField>(cardNumber_);
    const auto& other = tag == 0 ? std::static_pointer_cast<ui::TextField>(cardNumber_) : realName_;
    const auto& clear = tag == 0 ? clearName_ : clearNumber_;
    // An empty field hides its clear button and disables the main button. Otherwise the button
    // follows the other field: name "A" with an empty number leaves it disabled.
    if (QVTextUtils::isEmpty(field->text())) {
        clear->setHidden(true);
        authentication_->setEnabled(false);
        return;
    }
    clear->setHidden(false);
    authentication_->setEnabled(!other->text().empty());
}

void QVAuthentication::deletePhoneNumber(ui::Control& sender) {
    if (sender.tag() == 0) {
        realName_->setText({});
        clearName_->setHidden(true);
    } else if (sender.tag() == 1) {
        cardNumber_->setText({});
        clearNumber_->setHidden(true);
    }
    // Emptying either field leaves the form incomplete, so the button is disabled without checking
    // the other field.
    authentication_->setEnabled(false);
}


void QVAuthentication::onAuthentication(ui::Control&) {
    // A badly formed card number stops here, before any request.
    if (cardNumber_->idCardNumberFormateError()) return;
    auto model = userModel();
    if (!model) return;
    // The name goes as typed: the page address encodes each of its values.
    const auto url = model->queryIdentityRecognizeWebSite(realName_->text(), cardNumber_->text());
    // No address from the model means no page is opened.
    if (!url) return;
    auto web = QVWebViewController::load();
    if (!web) return;
    web->setTitle(base::localized("str_title_authentication"));
    web->setUrl(*url);
    // The delegate is set only when presented, so a pushed screen stays open when the page goes.
    if (type_ == kPresented) web->setDelegate(std::static_pointer_cast<QVAuthentication>(sharedSelf()));
    // Without a navigation controller, the web page is built but never shown.
    if (auto nav = navigationController()) nav->pushViewController(web, true);
    view()->endEditing(true);
}

void QVAuthentication::webViewControllerdDidDismissViewController(QVWebViewController&) {
    QVPresentations::dismissOwnFlow(*this);
}
