#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// Makes screens from the storyboards by name and identifier. The scenes
// that code opens are named here, so that every caller spells them alike.
class QVStoryboardLoader {
public:
    QVStoryboardLoader() = delete;

    struct Scene {
        const char* storyboard;
        const char* identifier;
    };
    // The four tabs.
    static constexpr Scene home{"home", "home"};
    static constexpr Scene invest{"invest", "invest"};
    static constexpr Scene account{"account", "account"};
    static constexpr Scene more{"more", "more"};
    // The login screen inside its navigation controller (the login flow),
    // and alone (pushed by the pattern-lock screen).
    static constexpr Scene loginNav{"login", "login_nav"};
    static constexpr Scene login{"login", "login"};
    static constexpr Scene authentication{"account", "authentication"};
    static constexpr Scene charge{"account", "charge"};
    static constexpr Scene investDetail{"invest", "invest_detail"};
    // Scenes of the storyboard "account" that the account page reaches by
    // its segues and that other layers build: the own investments, the own
    // transfers, the points and the invitation of friends.
    static constexpr Scene myInvest{"account", "my_invest"};
    static constexpr Scene myAttorn{"account", "my_attorn"};
    static constexpr Scene point{"account", "point"};
    static constexpr Scene invite{"account", "invite"};

    // The screen of that identifier in the storyboard of that name; null
    // (and a line in the system log) when either is unknown.
    static std::shared_ptr<ui::ViewController> loadViewController(const std::string& storyboard,
                                                                  const std::string& identifier);
    static std::shared_ptr<ui::ViewController> loadViewController(const Scene& scene) {
        return loadViewController(scene.storyboard, scene.identifier);
    }
    static std::shared_ptr<ui::ViewController> loadInitialViewController(const std::string& storyboard);
};
