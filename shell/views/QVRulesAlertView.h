#pragma once

#include "shell/views/QVRulesAlertViewDelegate.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

namespace ui {
class Button;
class Control;
} // namespace ui

// A modal dialog: the caller's content view in a rounded, shaded box with a
// row of buttons under it, over a dimmed screen. It moves up out of the
// keyboard's way. By default it is its own delegate, and every button
// closes it; another delegate decides itself when to call close().
class QVRulesAlertView : public ui::View, public QVRulesAlertViewDelegate {
public:
    using ButtonBlock = std::function<void(QVRulesAlertView& alertView, std::int64_t buttonIndex)>;

    static constexpr double buttonHeightWithTitles = 40;
    static constexpr double cornerRadius = 7;
    static constexpr double animationDuration = 0.2;

    // A full-screen dialog listening to the keyboard.
    static std::shared_ptr<QVRulesAlertView> create();
    // The same, shown in `parentView` (when given) instead of the first window.
    static std::shared_ptr<QVRulesAlertView> create(const std::shared_ptr<ui::View>& parentView);

    QVRulesAlertView();
    ~QVRulesAlertView() override;

    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }
    void setParentView(const std::shared_ptr<ui::View>& view) { parentView_ = view; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    void setContainerView(std::shared_ptr<ui::View> view) { containerView_ = std::move(view); }
    void setSubView(std::shared_ptr<ui::View> view) { setContainerView(std::move(view)); }
    const std::shared_ptr<ui::View>& dialogView() const { return dialogView_; }
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    void setButtonTitles(std::vector<std::string> titles) { buttonTitles_ = std::move(titles); }
    std::shared_ptr<QVRulesAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVRulesAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setOnButtonTouchUpInside(ButtonBlock block) { onButtonTouchUpInside_ = std::move(block); }

    void show();
    void close();

    void alertViewButtonTouchUpInside(ui::Control& button);
    void alertViewButtonTouchUpInside(QVRulesAlertView& alertView, std::int64_t buttonIndex) override;

    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);

    // The box's size for the current content and titles.
    ui::Size countDialogSize() const;

private:
    void observeKeyboard();
    std::shared_ptr<ui::View> createContainerView();
    void addButtonsToView(ui::View& box);
    void countScreenSize();
    ui::Rect boxFrame(double keyboardHeight) const;

    std::weak_ptr<ui::View> parentView_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> dialogView_;
    std::vector<std::string> buttonTitles_{"Close"};
    std::weak_ptr<QVRulesAlertViewDelegate> delegate_;
    ButtonBlock onButtonTouchUpInside_;
    ui::Size screenSize_;
    double buttonHeight_ = 0;
    double buttonSpacerHeight_ = 0;
};
