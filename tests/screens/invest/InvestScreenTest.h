#pragma once

#include "screens/invest/QVInvestScenes.h"

#include "core/models/invest/QVInvestModel.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVNavigationController.h"
#include "tests/support/app/AppTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The whole app with the investing screens registered over the shell's
// placeholders, and what a person sees of its navigation.
class InvestScreenTest : public screens::AppTest {
protected:
    // The version check that the home page asks at start offers nothing,
    // so that no alert stands over the screens under test.
    InvestScreenTest() { sim->setReply("checkVersion", {{"statusCode", 0}, {"flag", 1}}); }

    void registerScenes() override {
        AppTest::registerScenes();
        registerInvestScenes();
    }

    // Waits for the home page's first lists: a list reply puts plain list
    // records in place of the cached details of its loans.
    void awaitHomeLists() {
        ASSERT_TRUE(await([&] { return investModel->recommenedList().size() == 5 && !investModel->bannerList().empty(); }));
        settle();
    }

    // Logs the demo user in and reads the account; without a real name when
    // `authenticated` is false.
    void login(bool authenticated = true) {
        sim->setReply("getMyAccount", {{"statusCode", 0},
                                       {"loginUserId", 10001},
                                       {"investCount", authenticated ? 30 : 0},
                                       {"isrealname", authenticated ? 1 : 0}});
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        userModel->queryMyAccountInfo();
        ASSERT_TRUE(await([&] { return userModel->getAccountInfo() != nullptr; }));
        ASSERT_EQ(userModel->isAuthenticated(), authenticated);
        settle();
    }

    static std::string sceneOf(const ui::ViewController& controller) {
        return controller.storyboardIdentifier().empty() ? controller.typeName() : controller.storyboardIdentifier();
    }
    // The root navigation stack, by scene.
    std::vector<std::string> stackScenes() {
        std::vector<std::string> out;
        for (const auto& c : ui::ControllerDriver::navigationStack(*rootNavigation())) out.push_back(sceneOf(*c));
        return out;
    }
    // The flows presented over the root, by scene (a navigation controller
    // made in code by the scene of its first screen).
    std::vector<std::string> presentedScenes() {
        std::vector<std::string> out;
        for (auto c = rootNavigation()->presentedViewController(); c; c = c->presentedViewController()) {
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(c);
            if (c->storyboardIdentifier().empty() && nav && !nav->viewControllers().empty())
                out.push_back(sceneOf(*nav->viewControllers().front()));
            else
                out.push_back(sceneOf(*c));
        }
        return out;
    }
    // A whole number of a recorded request's parameters (sent as a number
    // or as its text), or `fallback` when it is missing.
    static std::int64_t paramOf(const nlohmann::json& params, const char* key, std::int64_t fallback) {
        const nlohmann::json value = params.value(key, nlohmann::json(fallback));
        if (value.is_string()) return std::stoll(value.get<std::string>());
        return value.is_number() ? value.get<std::int64_t>() : fallback;
    }
};
