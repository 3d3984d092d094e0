#pragma once

#include "shell/QVBaseViewController.h"

#include <memory>

namespace ui {
class Control;
class Switch;
class View;
} // namespace ui

// The password management page: a row to the login-password change, the
// pattern-lock switch, and (while the lock is on) a row to change the
// pattern. The switch only asks: turning it on opens the pattern set-up,
// turning it off the verification of the stored pattern; the lock setting
// changes when that screen succeeds, and the switch shows the stored
// setting whenever the page appears.
class QVPasswordManageController : public QVBaseViewController {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kModifyRowHeight = 45;

    const std::shared_ptr<ui::Switch>& patternSwitch() const { return patternSwitch_; }
    const std::shared_ptr<ui::View>& modifyPasswordView() const { return modifyPasswordView_; }
    const std::shared_ptr<ui::View>& modifyView() const { return modifyView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void modifyLoginPassword();
    void patternSwitchChange(ui::Control& sender);
    void modifyPatternLock();

private:
    void prepareUI();
    // A white row with its label, from `top`; answers it (added to the view).
    std::shared_ptr<ui::View> addRow(double top, double height, const char* labelKey);
    void addArrow(ui::View& row);
    void addSeparator(double y);
    // A tap on the row calls `action`.
    void onTap(ui::View& row, void (QVPasswordManageController::*action)());

    std::shared_ptr<ui::Switch> patternSwitch_;
    std::shared_ptr<ui::View> modifyPasswordView_;
    std::shared_ptr<ui::View> modifyView_;
};
