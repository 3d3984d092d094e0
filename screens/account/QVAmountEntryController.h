#pragma once

#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
class TextField;
class WebView;
} // namespace ui
class QVUserModel;

// What the recharge and withdrawal screens share: the available balance,
// the amount field with its clear button, the confirm button (enabled while
// the field holds text) and, under it, a local page that explains the
// service. The keyboard opens when the screen has appeared; a tap beside
// the field closes it.
class QVAmountEntryController : public QVBaseViewController {
public:
    // The script that the local page is given before it loads.
    static constexpr const char* pageScript =
        "window.onload = function(){ document.body.style.backgroundColor = '#F8F8F8'; }";

    const std::shared_ptr<ui::Label>& balance() const { return balance_; }
    const std::shared_ptr<ui::TextField>& amountField() const { return amountField_; }
    const std::shared_ptr<ui::Button>& clearAmount() const { return clearAmount_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void textFieldDidChange();
    // The clear button: empties the field, hides itself, disables confirm.
    void deletePhoneNumber();
    void hidenKeyboard();

    // The field's amount in cents: digits with at most two decimals, leading
    // zeros read past; none for any other text. An amount too large for
    // cents answers the largest value, so it meets the upper bound.
    static std::optional<std::int64_t> amountCents(const std::string& text);

protected:
    // Builds the shared views: the screen's title, the field's placeholder,
    // the confirm button's title and the local page's resource name.
    void prepareForm(const char* titleKey, const char* placeholderKey, const char* confirmKey, const char* page);
    virtual void onConfirm() = 0;
    // Makes the web-page screen for the platform's page, titled, pushes it
    // and ends editing.
    void openPage(const char* titleKey, const std::optional<std::string>& url, bool delegated);

    std::shared_ptr<QVUserModel> userModel_;

private:
    std::shared_ptr<ui::Label> balance_;
    std::shared_ptr<ui::TextField> amountField_;
    std::shared_ptr<ui::Button> clearAmount_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::WebView> webView_;
};
