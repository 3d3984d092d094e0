/*
 * Builds the app's four-tab shell from storyboard scenes, styles its tab bar and is its own tab
 * delegate. The account tab is guarded by the login state, and selecting a tab retitles the
 * shell's navigation item. After it first appears, the user_kickout notice brings up the login
 * flow from the top-most controller, unless the login navigation is already there.
 */
#include "shell/QVMainController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/view/ImageColor.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVPresentations.h"
#include "shell/QVStoryboardLoader.h"

#include <array>

namespace {

// One tab: the scene that loads its screen, its normal and selected image names, and the
// string-table key of its title.
struct Tab {
    QVStoryboardLoader::Scene scene;
    const char* image;
    const char* selectedImage;
    const char* titleKey;
};

// The array's order is the tab order.
constexpr std::array<Tab, 4> kTabs{{
    {QVStoryboardLoader::home, "home", "home_sel", "str_title_home"},
    {QVStoryboardLoader::invest, "invest", "invest_sel", "str_title_invest"},
    {QVStoryboardLoader::account, "account", "account_sel", "str_tabbar_account"},
    {QVStoryboardLoader::more, "more", "more_sel", "str_titel_more"},
}};

} // namespace

void QVMainController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    const double width = ui::Screen::main().bounds().size.width;
    auto bar = tabBar();
    bar->setBackgroundImage(ImageColor::qv_createImageWithColor(ui::Color::whiteColor(), {width, 49}));
    bar->setShadowImage(ImageColor::qv_createImageWithColor(StringColor::qv_colorWithHexString("#d8d8d8"), {width, 0.5}));
    bar->setTitleColor(ui::Color::rgba(216 / 255.0, 58 / 255.0, 48 / 255.0), ui::controlStateSelected);
    bar->setTitleFont(ui::Font::system(12));
    // As its own delegate, the shell routes every tap through tabBarControllerShouldSelect and
    // tabBarControllerDidSelect.
    setDelegate(std::static_pointer_cast<QVMainController>(sharedSelf()));
    addChildViewController();
}

void QVMainController::addChildViewController() {
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (const Tab& tab : kTabs) {
        auto screen = QVStoryboardLoader::loadViewController(tab.scene);
        // A scene that fails to load is left out, so the tabs after it move down one index.
        if (!screen) continue; // logged by the loader
        auto& item = screen->tabBarItem();
        item.setImage(ui::Image::named(tab.image));
        // The selected image keeps its own colours; a missing one leaves the
        // item with its normal image, tinted.
        if (auto selected = ui::Image::named(tab.selectedImage))
            item.setSelectedImage(selected->withRenderingMode(ui::Image::RenderingMode::alwaysOriginal));
        item.setTitle(base::localized(tab.titleKey));
        tabs.push_back(std::move(screen));
    }
    setViewControllers(std::move(tabs));
}

void QVMainController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    setEdgesForExtendedLayout(ui::rectEdgeNone);
    // viewWillAppear runs on every appearance, and the flag keeps the observer from being added
    // twice.
    if (observing_) return;
    observing_ = true;
    QVNotificationHelper::addObserver(std::static_pointer_cast<QVMainController>(sharedSelf()),
                                      &QVMainController::onUserLoginNotice, QVNotificationName::user_kickout);
}

// The warning is only logged; the base's handling isn't called.
void QVMainController::didReceiveMemoryWarning() { QVLog::warning("Received memory warning."); }

bool QVMainController::isAccountPage(const ui::ViewController& controller) {
    // Matched by the account scene's storyboard name and identifier; a controller without a
    // storyboard never matches.
    return controller.storyboard() && controller.storyboard()->name() == QVStoryboardLoader::account.storyboard &&
           controller.storyboardIdentifier() == QVStoryboardLoader::account.identifier;
}

bool QVMainController::tabBarControllerShouldSelect(ui::TabBarController& tabBarController,
                                                    ui::ViewController& controller) {
    (void)tabBarController;
    if (!isAccountPage(controller)) return true;
    auto app = QVAppDelegate::getInstance();
    auto user = app ? app->getUserModel() : nullptr;
    // With no delegate or no user model, the user counts as logged out.
    if (user && user->isLogin()) return true;
    QVPresentations::presentLogin(*this);
    // Refusing keeps the previous tab selected while the login flow is presented from the shell.
    return false;
}

std::string QVMainController::titleForTab(std::size_t index) {
    switch (index) {
    case kInvestTab: return base::localized("str_title_invest");
    case kAccountTab: return base::localized("str_title_account");
    case kMoreTab: return base::localized("str_titel_more");
    // The home tab, and any index out of range, get an empty title.
    default: return {};
    }
}

void QVMainController::tabBarControllerDidSelect(ui::TabBarController& tabBarController,
                                                 ui::ViewController& controller) {
    (void)controller;
    // With no selected index, the home tab's empty title is used.
    navigationItem().setTitle(titleForTab(tabBarController.selectedIndex().value_or(kHomeTab)));
}

void QVMainController::onUserLoginNotice(const base::Notification& notification) {
    (void)notification;
    // From whatever is on top: a screen that already presents a flow would
    // refuse a second one, and the user would never see the login.
    auto app = QVAppDelegate::getInstance();
    auto top = app ? app->topMostPresentedController() : nullptr;
    if (top && top->storyboard() && top->storyboard()->name() == QVStoryboardLoader::loginNav.storyboard &&
        top->storyboardIdentifier() == QVStoryboardLoader::loginNav.identifier)
        return; // the login flow is already in front
    // With no delegate or no top controller, the shell presents the login flow itself.
    QVPresentations::presentLogin(top ? *top : static_cast<ui::ViewController&>(*this));
}

void QVMainController::showTab(std::size_t index) {
    setSelectedIndex(index);
    // Sets the shell's own title, whereas tabBarControllerDidSelect sets its navigation item's
    // title.
    setTitle(titleForTab(index));
}

// Sets the account title whatever tab is selected.
void QVMainController::changeTitle() { navigationItem().setTitle(base::localized("str_title_account")); }
