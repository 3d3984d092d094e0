/*
 * Tests of the app's tab shell: its four tabs and their storyboards, images and titles, the root
 * navigation title per tab, the login gate on the account tab, and the login flow a `user_kickout`
 * notification brings. The fixture works on what `AppTest` provides: `userModel`, `mainController`
 * and `rootNavigation`. It calls `settle` after each login or tap so that queued UI work has run
 * before anything is checked. `presentedScenes` reads the whole chain of presented controllers, so
 * its length shows how many flows are stacked over the root.
 */
#include "tests/support/app/AppTest.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPresentations.h"

#include <string>
#include <vector>

namespace {

using screens::AppTest;

class MainControllerTest : public AppTest {
protected:
    // Logs in with fixed credentials and waits until `isLogin` turns true. The `ASSERT_TRUE`
    // inside this void helper returns only from the helper when the wait fails.
    void login() {
        userModel->onUserLogin("13800138000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        settle();
    }
    bool tapTab(std::size_t index) {
        // The driver's result is kept and returned after `settle`, so callers see whether the tap
        // was taken and also see its effects on selection and presentation.
        const bool tapped = ui::ControllerDriver::tapTab(*mainController(), index);
        settle();
        return tapped;
    }
    std::string navigationTitle() { return rootNavigation()->navigationBar()->titleLabel()->text(); }
    // The flows presented over the root, in order.
    std::vector<std::string> presentedScenes() {
        std::vector<std::string> out;
        // Each presented controller adds one entry, going down from the root navigation. For
        // example, a login flow over the root gives {"login_nav"}; a controller without a
        // storyboard identifier is named by its type.
        for (auto c = rootNavigation()->presentedViewController(); c; c = c->presentedViewController())
            out.push_back(c->storyboardIdentifier().empty() ? c->typeName() : c->storyboardIdentifier());
        return out;
    }
};

TEST_F(MainControllerTest, FourTabsFromTheirStoryboards) {
    struct Tab {
        const char* identifier;
        const char* image;
        const char* titleKey;
    };
    // The title keys do not all follow the identifiers. The account tab item uses
    // "str_tabbar_account", while the navigation title of the same tab in the next test uses
    // "str_title_account".
    const std::vector<Tab> tabs{{"home", "home", "str_title_home"},
                                {"invest", "invest", "str_title_invest"},
                                {"account", "account", "str_tabbar_account"},
                                {"more", "more", "str_titel_more"}};
    auto main = mainController();
    ASSERT_EQ(main->viewControllers().size(), tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(tabs[i].identifier);
        const auto& screen = main->viewControllers()[i];
        EXPECT_EQ(screen->storyboard()->name(), tabs[i].identifier);
        EXPECT_EQ(screen->storyboardIdentifier(), tabs[i].identifier);
        const auto& item = screen->tabBarItem();
        EXPECT_EQ(item.title(), base::localized(tabs[i].titleKey));
        ASSERT_NE(item.image(), nullptr);
        EXPECT_EQ(item.image()->name(), tabs[i].image);
        ASSERT_NE(item.selectedImage(), nullptr);
        // Each selected image is named after its plain image with "_sel" appended, e.g. "home"
        // gives "home_sel", and must keep its original colours.
        EXPECT_EQ(item.selectedImage()->name(), std::string(tabs[i].image) + "_sel");
        EXPECT_EQ(item.selectedImage()->renderingMode(), ui::Image::RenderingMode::alwaysOriginal);
    }
    auto bar = main->tabBar();
    // The tab bar's background and shadow images are checked by size alone.
    EXPECT_EQ(bar->backgroundImage()->size(), (ui::Size{375, 49}));
    EXPECT_EQ(bar->shadowImage()->size(), (ui::Size{375, 0.5}));
}

// The navigation title follows the tab that was tapped.
TEST_F(MainControllerTest, NavigationTitleByTab) {
    login();
    struct Case {
        std::size_t tab;
        std::string title;
    };
    // Tab 0 expects an empty title. Revisiting tab 3 after it checks that the title is set again
    // once it has been cleared.
    for (const Case& c : std::vector<Case>{{1, base::localized("str_title_invest")},
                                           {2, base::localized("str_title_account")},
                                           {3, base::localized("str_titel_more")},
                                           {0, ""},
                                           {3, base::localized("str_titel_more")}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(tapTab(c.tab));
        EXPECT_EQ(mainController()->selectedIndex(), c.tab);
        EXPECT_EQ(navigationTitle(), c.title);
    }
}

// The account tab opens for a logged-in user only; otherwise the login
// flow shows and the tab bar keeps its tab.
TEST_F(MainControllerTest, LoginGateOnTheAccountTab) {
    // Not logged in: from tab 1, tapping tab 2 is still taken, but the selection stays at 1, the
    // login flow is the only presented flow and the title stays the invest one.
    ASSERT_TRUE(tapTab(1));
    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(mainController()->selectedIndex(), 1u);
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
    EXPECT_EQ(navigationTitle(), base::localized("str_title_invest"));
    // The login flow is dismissed so that it does not stay over the root during the logged-in part
    // below.
    rootNavigation()->dismissViewController(false);
    settle();

    login();
    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(mainController()->selectedIndex(), 2u);
    EXPECT_TRUE(presentedScenes().empty());

    // After logout the gate applies again, and the selection stays on the tab chosen just before
    // (0).
    userModel->logout();
    ASSERT_TRUE(tapTab(0));
    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(mainController()->selectedIndex(), 0u);
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
}

// However often the tab shell has appeared, and however often the notice
// comes, one login flow shows.
TEST_F(MainControllerTest, KickOutShowsTheLoginFlowOnce) {
    // Pushing and popping three times makes the root show the tab shell again each time, so the
    // checks below cover a kick-out after repeated appearances.
    for (int i = 0; i < 3; ++i) {
        rootNavigation()->pushViewController(std::make_shared<ui::ViewController>(), true);
        settle();
        rootNavigation()->popViewController(true);
        settle();
    }
    login();
    QVNotificationHelper::notify(QVNotificationName::user_kickout, nullptr);
    settle();
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
    EXPECT_FALSE(userModel->isLogin());
    // A second notice, with the session already ended and the login flow shown, must still leave a
    // chain of exactly one flow.
    QVNotificationHelper::notify(QVNotificationName::user_kickout, nullptr);
    settle();
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
}

// A kick-out while another flow is presented ends that flow with the
// session; the login flow then shows over the tab shell alone.
TEST_F(MainControllerTest, KickOutOverAPresentedFlow) {
    login();
    // `presentAuthentication` returns the flow it presented, or null when nothing is presented.
    // After the kick-out the chain is only "login_nav", so the authentication flow was ended
    // first.
    ASSERT_NE(QVPresentations::presentAuthentication(*mainController()), nullptr);
    settle();
    QVNotificationHelper::notify(QVNotificationName::user_kickout, nullptr);
    settle();
    EXPECT_EQ(presentedScenes(), (std::vector<std::string>{"login_nav"}));
}

} // namespace
