#pragma once

#include "screens/more/QVMoreScenes.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVAccessScenes.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/sim/SimHarness.h"

#include "core/models/user/QVUserModel.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/UrlOpener.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace more_test {

using Json = nlohmann::json;

// The whole app with the access and "more" scenes over the shell's
// placeholders, as the app registers them at start, and a recording opener
// for the dialler, the store page and the browser.
class MoreAppTest : public screens::AppTest {
protected:
    void registerScenes() override {
        AppTest::registerScenes();
        registerAccessScenes();
        registerMoreScenes();
    }

    void SetUp() override {
        AppTest::SetUp();
        ui::Application::shared().setUrlOpener(opener);
    }

    // The demo reply of a command, to change a field of it.
    static Json demoReply(const std::string& file) { return sim::SimHarness::demoFixture(file); }

    // A logged-in user of the demo data whose account has come.
    void logInWithAccount() {
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin() && userModel->getAccountInfo(); }));
        settle();
    }

    // Selects a tab as a person does and settles.
    void selectTab(std::size_t index) {
        ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), index));
        settle();
    }

    std::shared_ptr<ui::ViewController> topScreen() const { return rootNavigation()->topViewController(); }

    static std::shared_ptr<ui::AlertView> alert() { return ui::AlertView::frontAlert(); }
    static void pressAlertButton(std::int64_t index) {
        ASSERT_TRUE(ui::InputDriver::pressAlertButton(index));
        settle();
    }

    // Counts the posts of a notification from now on.
    struct PostCounter {
        std::size_t posts = 0;
    };
    static std::shared_ptr<PostCounter> countPosts(std::string_view name) {
        auto counter = std::make_shared<PostCounter>();
        std::weak_ptr<PostCounter> weak = counter;
        base::NotificationCenter::defaultCenter().addObserver(counter, std::string(name), [weak](const base::Notification&) {
            if (auto c = weak.lock()) ++c->posts;
        });
        return counter;
    }

    std::shared_ptr<ui::RecordingUrlOpener> opener = std::make_shared<ui::RecordingUrlOpener>();
};

} // namespace more_test
