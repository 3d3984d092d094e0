#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarControllerDelegate.h"

#include <cstddef>
#include <memory>
#include <string>

// The tab shell: home, invest, account and more, under the root navigation
// controller. Its own tab bar delegate: the account tab asks for a login
// first, and the navigation title follows the tab. On the kick-out notice
// it shows the login flow.
class QVMainController : public ui::TabBarController, public ui::TabBarControllerDelegate {
public:
    static constexpr std::size_t kHomeTab = 0;
    static constexpr std::size_t kInvestTab = 1;
    static constexpr std::size_t kAccountTab = 2;
    static constexpr std::size_t kMoreTab = 3;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // Makes the four tabs from their storyboards and installs them.
    using ui::TabBarController::addChildViewController;
    void addChildViewController();

    bool tabBarControllerShouldSelect(ui::TabBarController& tabBarController, ui::ViewController& controller) override;
    void tabBarControllerDidSelect(ui::TabBarController& tabBarController, ui::ViewController& controller) override;

    // Selects a tab under its own title (titleForTab; the home tab's is
    // empty).
    void showTab(std::size_t index);
    // The kick-out notice: the login flow over whatever is on screen.
    void onUserLoginNotice(const base::Notification& notification);
    void changeTitle();

    // Whether a screen is the account page (its scene, whichever class
    // builds it).
    static bool isAccountPage(const ui::ViewController& controller);
    // The navigation title of a tab.
    static std::string titleForTab(std::size_t index);

private:
    bool observing_ = false;
};
