/*
 * Builds the password page top-down from a running y offset and sends the switch and row taps to
 * the screens that do the actual work. Each row is followed by a half-point separator, so y grows
 * by the row height plus 0.5: the first row sits at 15, the switch row at 59.5 and the pattern row
 * at 104. This page never writes the lock setting. viewWillAppear reads it from QVSettings on
 * every appearance, which undoes any switch flip that the pushed screen did not carry through.
 */
#include "shell/access/QVPasswordManageController.h"

#include "shell/access/QVPasswordModifyController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"

#include "shell/views/QVLabel.h"

#include "core/foundation/QVSettings.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/StringColor.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kManageTopInset = 15;
constexpr double kManageSideInset = 20;
constexpr double kSeparatorHeight = 0.5;

} // namespace

void QVPasswordManageController::viewDidLoad() { prepareUI(); }

void QVPasswordManageController::prepareUI() {
    setTitle(base::localized("str_more_password"));
    auto root = view();
    root->setBackgroundColor(StringColor::qv_colorWithHexString("#F1F1F1"));
    // The switch holds this shared pointer as its target. The tapped rows use the weak capture in
    // onTap instead.
    auto self = std::static_pointer_cast<QVPasswordManageController>(sharedSelf());

    double top = kManageTopInset;
    modifyPasswordView_ = addRow(top, kRowHeight, "str_title_modify_password");
    addArrow(*modifyPasswordView_);
    onTap(*modifyPasswordView_, &QVPasswordManageController::modifyLoginPassword);
    top += kRowHeight;
    addSeparator(top);
    top += kSeparatorHeight;

    auto lockRow = addRow(top, kRowHeight, "str_more_password_patternlock");
    patternSwitch_ = std::make_shared<ui::Switch>();
    const ui::Rect switchFrame = patternSwitch_->frame();
    // Right-aligns the switch with the same 20-point inset as the arrows and centres it
    // vertically. For example, a row 320 wide and a switch 51 wide put it at x = 249.
    patternSwitch_->setFrame({lockRow->bounds().size.width - kManageSideInset - switchFrame.size.width,
                              (kRowHeight - switchFrame.size.height) / 2, switchFrame.size.width,
                              switchFrame.size.height});
    patternSwitch_->addTarget(self, &QVPasswordManageController::patternSwitchChange, ui::controlEventValueChanged);
    lockRow->addSubview(patternSwitch_);
    top += kRowHeight;
    addSeparator(top);
    top += kSeparatorHeight;

    modifyView_ = addRow(top, kModifyRowHeight, "str_more_password_modify_patternlock");
    addArrow(*modifyView_);
    onTap(*modifyView_, &QVPasswordManageController::modifyPatternLock);
}

std::shared_ptr<ui::View> QVPasswordManageController::addRow(double top, double height, const char* labelKey) {
    auto root = view();
    // Rows span the full width of the root view. Only the label and the accessories are inset.
    auto row = std::make_shared<ui::View>(ui::Rect{0, top, root->bounds().size.width, height});
    row->setBackgroundColor(ui::Color::whiteColor());
    auto label = QVLabel::labelWithText(base::localized(labelKey), 18, "#757575");
    label->sizeToFit();
    const ui::Rect f = label->frame();
    // The label starts 20 points in from the left and is centred vertically within the row height
    // passed in.
    label->setFrame({kManageSideInset, (height - f.size.height) / 2, f.size.width, f.size.height});
    row->addSubview(label);
    root->addSubview(row);
    return row;
}

void QVPasswordManageController::addArrow(ui::View& row) {
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("right_arrow"));
    arrow->sizeToFit();
    const ui::Size size = arrow->frame().size;
    const ui::Size rowSize = row.bounds().size;
    // The arrow sits 20 points in from the row's right edge, the same spot where the switch sits
    // on the lock row.
    arrow->setFrame({rowSize.width - kManageSideInset - size.width, (rowSize.height - size.height) / 2, size.width,
                     size.height});
    row.addSubview(arrow);
}

void QVPasswordManageController::addSeparator(double y) {
    auto root = view();
    auto line = std::make_shared<ui::View>(ui::Rect{0, y, root->bounds().size.width, kSeparatorHeight});
    line->setBackgroundColor(StringColor::qv_colorWithHexString("#DCDCDC"));
    root->addSubview(line);
}

void QVPasswordManageController::onTap(ui::View& row, void (QVPasswordManageController::*action)()) {
    // A weak capture keeps the row's recognizer from holding the controller alive, which would
    // otherwise form a cycle through the view. After the controller is gone, a tap does nothing.
    std::weak_ptr<QVPasswordManageController> weak =
        std::static_pointer_cast<QVPasswordManageController>(sharedSelf());
    row.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, action](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) ((*self).*action)();
    }));
}

void QVPasswordManageController::viewWillAppear(bool) {
    // What is stored, also after a set-up or verification left unfinished.
    const bool opened = QVSettings::isPatternLockOpened();
    // The switch and the pattern row's visibility both follow the stored setting. The pattern row
    // is hidden whenever the lock is off.
    patternSwitch_->setOn(opened);
    modifyView_->setHidden(!opened);
}

void QVPasswordManageController::modifyLoginPassword() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QVPasswordModifyController>(), true);
}

void QVPasswordManageController::patternSwitchChange(ui::Control&) {
    // The event is sent on every flip, before the navigation check.
    BRQStatistics::sendEvent(QVStatsActions::PasswordManagePatternLock);
    auto nav = navigationController();
    if (!nav) return;
    // isOn already holds the value the user just flipped to. On asks for a new pattern; off asks
    // for the stored pattern to be verified.
    if (patternSwitch_->isOn()) {
        auto setUp = std::make_shared<QVPatternSetController>();
        setUp->setCanJumpOver(false);
        nav->pushViewController(setUp, true);
    } else {
        auto verify = std::make_shared<QVPatternLockController>();
        verify->setPatternLockType(QVPatternLockController::typeVerifyBeforeSwitchOff);
        verify->setTitle(base::localized("str_title_patternLock_check"));
        nav->pushViewController(verify, true);
    }
}

// Only reachable while the row is shown, that is, while the stored lock is on. The current pattern
// is verified before any change.
void QVPasswordManageController::modifyPatternLock() {
    BRQStatistics::sendEvent(QVStatsActions::PasswordManageModifyPattern);
    auto nav = navigationController();
    if (!nav) return;
    auto verify = std::make_shared<QVPatternLockController>();
    verify->setPatternLockType(QVPatternLockController::typeVerifyBeforeChange);
    verify->setTitle(base::localized("str_title_patternLock_check"));
    nav->pushViewController(verify, true);
}
