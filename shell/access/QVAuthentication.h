#pragma once

#include "shell/IQVTypedScreen.h"
#include "shell/QVBaseViewController.h"
#include "shell/QVWebViewControllerDelegate.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class Control;
class TextField;
} // namespace ui
class QVTextField;
class QVUserModel;

// The start of the real-name authentication: the name as on the identity
// card and the card's number; the platform's authentication page, opened
// with both, does the rest. Pushed from the account and "more" pages, or,
// with type 1, presented in its own navigation controller by a product or
// a debt that needs an authenticated investor: it then has its own back
// item and, when the page reports success, closes the whole presented flow.
class QVAuthentication : public QVBaseViewController, public IQVTypedScreen, public QVWebViewControllerDelegate {
public:
    static constexpr std::int64_t kPresented = 1;

    QVAuthentication();

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) override { type_ = type; }
    const std::shared_ptr<ui::TextField>& realName() const { return realName_; }
    const std::shared_ptr<QVTextField>& cardNumber() const { return cardNumber_; }
    const std::shared_ptr<ui::Button>& clearName() const { return clearName_; }
    const std::shared_ptr<ui::Button>& clearNumber() const { return clearNumber_; }
    const std::shared_ptr<ui::Button>& authentication() const { return authentication_; }
    const std::shared_ptr<QVUserModel>& userModel();
    void setUserModel(std::shared_ptr<QVUserModel> userModel) { userModel_ = std::move(userModel); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backButtonOnClick();
    void textFieldDidChange(ui::Control& sender);
    void deletePhoneNumber(ui::Control& sender);
    void onAuthentication(ui::Control& sender);

    void webViewControllerdDidDismissViewController(QVWebViewController& controller) override;

private:
    void prepareUI();
    // A white row of the form with its label, field and clear button.
    void addRow(double top, const char* labelKey, const std::shared_ptr<ui::TextField>& field,
                const std::shared_ptr<ui::Button>& clear);

    std::int64_t type_ = 0;
    std::shared_ptr<ui::TextField> realName_;
    std::shared_ptr<QVTextField> cardNumber_;
    std::shared_ptr<ui::Button> clearName_;
    std::shared_ptr<ui::Button> clearNumber_;
    std::shared_ptr<ui::Button> authentication_;
    std::shared_ptr<QVUserModel> userModel_;
};
