#pragma once

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screens/account/QVAccountScenes.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "tests/support/app/AppTest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// The whole app on the demo data with the account centre's scenes, and a
// user who logs in and opens the account tab.
class AccountTest : public screens::AppTest {
protected:
    using Json = nlohmann::json;

    void registerScenes() override {
        AppTest::registerScenes();
        registerAccountScenes();
    }

    // Logs the demo user in and waits until the account and both balances
    // (the one asked with the account and the one asked after it) have
    // arrived.
    void login(const std::string& phone = "13800000000") {
        int balances = 0;
        auto token = std::make_shared<int>();
        QVNotificationHelper::addObserver(token, [&](const base::Notification&) { ++balances; },
                                          QVNotificationName::account_balance_updated);
        userModel->onUserLogin(phone, "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        ASSERT_TRUE(await([&] { return userModel->userAccountInfo() != nullptr && balances >= 2; }));
        settle();
    }

    // The account reply of the demo user with some fields replaced.
    static Json account(const Json& changes = Json::object());

    bool tapTab(std::size_t index) {
        const bool tapped = ui::ControllerDriver::tapTab(*mainController(), index);
        settle();
        return tapped;
    }

    // Scrolls the row into view and taps it.
    static bool tapRow(ui::TableView& table, ui::IndexPath indexPath) {
        table.scrollToRow(indexPath, ui::TableView::ScrollPosition::middle, false);
        const bool tapped = ui::ScrollDriver::tapRow(table, indexPath);
        settle();
        return tapped;
    }

    // The screens of the root navigation stack, by their scene identifier
    // (their class for screens that no storyboard made).
    std::vector<std::string> stack() const {
        std::vector<std::string> out;
        for (const auto& c : ui::ControllerDriver::navigationStack(*rootNavigation()))
            out.push_back(c->storyboardIdentifier().empty() ? c->typeName() : c->storyboardIdentifier());
        return out;
    }

    // The statistics controls sent for a page, in order.
    std::vector<int> statsControls(int page);
};
