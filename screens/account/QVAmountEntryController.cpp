/*
 * Builds the amount-entry form shared by the recharge and withdrawal screens and routes its
 * controls back to the controller. loadView makes a root view whose layout hook keeps the
 * explaining web page filling the height below the confirm button. viewDidLoad fetches the user
 * model, and a subclass then calls prepareForm, which lays the rows out top to bottom and wires
 * the field, clear button, confirm button and background tap. Confirming is left to the subclass's
 * onConfirm, which may call openPage to push the platform's web page.
 */
#include "screens/account/QVAmountEntryController.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVCheckInfoUtils.h"
#include "core/foundation/view/QVColor.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/Money.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/AppFolders.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLayoutView.h"
#include "shell/QVWebViewController.h"
#include "shell/QVWebViewControllerDelegate.h"
#include "shell/views/QVButtonBackground.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kMargin = 15;
constexpr double kEntryRowHeight = 50;

} // namespace

std::optional<std::int64_t> QVAmountEntryController::amountCents(const std::string& text) {
    // Text that fails the format check answers none before any parsing, so Money::parse only ever
    // sees well-formed amounts.
    if (!QVCheckInfoUtils::amountOfChargeAndCashCheckou(text)) return std::nullopt;
    // A well-formed amount too large for cents is beyond every bound.
    return Money::parse(text).value_or(std::numeric_limits<std::int64_t>::max());
}

void QVAmountEntryController::loadView() {
    auto root = std::make_shared<QVLayoutView>(ui::Rect{{0, 0}, ui::Screen::main().bounds().size});
    // The root view holds the layout closure, so the controller is captured weakly to keep the
    // view from holding its own controller alive.
    std::weak_ptr<QVAmountEntryController> weak = std::static_pointer_cast<QVAmountEntryController>(sharedSelf());
    // The explaining page takes the height left under the confirm button.
    root->setOnLayout([weak](ui::Size size) {
        auto self = weak.lock();
        // Layout can run before prepareForm has made the web view; until then nothing moves.
        if (!self || !self->webView_) return;
        const double top = self->webView_->frame().origin.y;
        // Only the height changes, and it is clamped at zero. The top stays where prepareForm put
        // it, at 185: a 600-point view gives the page 415 points, and a view shorter than 185
        // gives 0.
        self->webView_->setFrame({{0, top}, {size.width, std::max(0.0, size.height - top)}});
    });
    setView(root);
}

void QVAmountEntryController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // With no app delegate the user model stays null, and prepareForm then shows a balance of
    // zero.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
}

void QVAmountEntryController::prepareForm(const char* titleKey, const char* placeholderKey, const char* confirmKey,
                                          const char* page) {
    auto v = view();
    const double width = v->bounds().size.width;
    v->setBackgroundColor(QVColorFromHex(0xf8f8f8));
    setTitle(base::localized(titleKey));

    // Rows stack at fixed offsets. The balance row sits at 10 and the field row at 61, leaving one
    // point of grey background between them. The confirm button sits 20 below that at 131, and the
    // page starts 10 under the button at 185.
    auto balanceRow = std::make_shared<ui::View>(ui::Rect{{0, 10}, {width, kEntryRowHeight}});
    balanceRow->setBackgroundColor(ui::Color::whiteColor());
    auto caption = std::make_shared<ui::Label>(ui::Rect{{kMargin, 0}, {110, kEntryRowHeight}});
    caption->setFont(ui::Font::system(15));
    caption->setTextColor(QVColorFromHex(0x555555));
    caption->setText(base::localized("str_account_balance"));
    balanceRow->addSubview(caption);
    balance_ = std::make_shared<ui::Label>(ui::Rect{{kMargin + 110, 0}, {width - 2 * kMargin - 110, kEntryRowHeight}});
    balance_->setFont(ui::Font::system(15));
    balance_->setTextColor(QVColorFromHex(0xd83a30));
    auto info = userModel_ ? userModel_->userAccountInfo() : nullptr;
    // The balance comes from the cached account info and is read once, when the form is built.
    balance_->setText(NSStringExt::convertMoneyFormate(info ? info->assetInfo()->balance : 0.0));
    balanceRow->addSubview(balance_);
    v->addSubview(balanceRow);

    auto fieldRow = std::make_shared<ui::View>(ui::Rect{{0, 10 + kEntryRowHeight + 1}, {width, kEntryRowHeight}});
    fieldRow->setBackgroundColor(ui::Color::whiteColor());
    // The field leaves 30 points on its right for the clear button, which starts hidden until text
    // is typed.
    amountField_ = std::make_shared<ui::TextField>(ui::Rect{{kMargin, 0}, {width - 2 * kMargin - 30, kEntryRowHeight}});
    amountField_->setKeyboardType(ui::KeyboardType::decimalPad);
    amountField_->setPlaceholder(base::localized(placeholderKey));
    fieldRow->addSubview(amountField_);
    clearAmount_ = std::make_shared<ui::Button>(ui::Rect{{width - kMargin - 30, 10}, {30, 30}});
    clearAmount_->setTitle("×", ui::controlStateNormal);
    clearAmount_->setTitleColor(QVColorFromHex(0x969696), ui::controlStateNormal);
    clearAmount_->setHidden(true);
    fieldRow->addSubview(clearAmount_);
    v->addSubview(fieldRow);

    confirmButton_ = std::make_shared<ui::Button>(
        ui::Rect{{kMargin, fieldRow->frame().origin.y + kEntryRowHeight + 20}, {width - 2 * kMargin, 44}});
    confirmButton_->setBackgroundImage(QVButtonBackground::named("Button-red"), ui::controlStateNormal);
    confirmButton_->setBackgroundImage(QVButtonBackground::named("Button-gray"), ui::controlStateDisabled);
    confirmButton_->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    confirmButton_->setTitle(base::localized(confirmKey), ui::controlStateNormal);
    // Confirm starts disabled, showing the grey image, until the field holds text.
    confirmButton_->setEnabled(false);
    v->addSubview(confirmButton_);

    const double pageTop = confirmButton_->frame().origin.y + 44 + 10;
    webView_ = std::make_shared<ui::WebView>(ui::Rect{{0, pageTop}, {width, v->bounds().size.height - pageTop}});
    webView_->setBackgroundColor(ui::Color::clearColor());
    v->addSubview(webView_);
    // The script is given before the file loads so that its onload handler can repaint the page's
    // background to match the screen.
    webView_->evaluateScript(pageScript);
    webView_->loadFile(base::Resources::path(std::string("web/") + page));

    // Every action captures the controller weakly because the controls it owns keep their
    // closures; a control that fires after the controller is gone does nothing.
    auto self = std::static_pointer_cast<QVAmountEntryController>(sharedSelf());
    std::weak_ptr<QVAmountEntryController> weak = self;
    amountField_->addAction(ui::controlEventEditingChanged, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->textFieldDidChange();
    });
    clearAmount_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->deletePhoneNumber();
    });
    confirmButton_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->onConfirm();
    });
    v->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto me = weak.lock()) me->hidenKeyboard();
    }));
}

void QVAmountEntryController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    // The field must already exist here, so a subclass's viewDidLoad has to call prepareForm
    // first.
    amountField_->becomeFirstResponder();
}

void QVAmountEntryController::textFieldDidChange() {
    // Confirm follows only whether the field has any text, not whether that text is a valid
    // amount; onConfirm does that check.
    if (!amountField_->text().empty()) {
        clearAmount_->setHidden(false);
        confirmButton_->setEnabled(true);
    } else {
        confirmButton_->setEnabled(false);
    }
}

void QVAmountEntryController::deletePhoneNumber() {
    amountField_->setText("");
    clearAmount_->setHidden(true);
    confirmButton_->setEnabled(false);
}

void QVAmountEntryController::hidenKeyboard() { view()->endEditing(true); }

void QVAmountEntryController::openPage(const char* titleKey, const std::optional<std::string>& url, bool delegated) {
    auto web = QVWebViewController::load();
    auto nav = navigationController();
    // Without a web screen or a navigation controller to push onto, nothing happens and editing
    // stays open.
    if (!web || !nav) return;
    web->setTitle(base::localized(titleKey));
    // A missing URL becomes an empty string, and the screen is still pushed.
    web->setUrl(url.value_or(std::string()));
    if (delegated)
        web->setDelegate(std::dynamic_pointer_cast<QVWebViewControllerDelegate>(sharedSelf()));
    nav->pushViewController(web, true);
    view()->endEditing(true);
}
