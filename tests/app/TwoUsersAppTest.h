#pragma once

#include "tests/support/app/AppTest.h"

#include "app/AppScenes.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ScrollDriver.h"
#include "screens/account/QVAccountController.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/access/QVTextField.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace two_users {

using Json = nlohmann::json;

// Two users of the simulator, each with a session, a user id and an account
// of his own.
struct User {
    const char* phone;
    const char* session;
    const char* userId;
    double balance;
};
inline constexpr User kFirst{"13800000000", "session-first", "10001", 12345.67};
inline constexpr User kNext{"13900000000", "session-next", "20002", 8.5};
inline constexpr const char* kTypedPassword = "demo2016";

inline std::string sessionOf(const Json& params) {
    return params.is_object() ? params.value("sessionId", std::string()) : std::string();
}

inline std::string loginNameOf(const Json& params) {
    return params.is_object() ? params.value("loginname", std::string()) : std::string();
}

inline const User& userOf(const Json& params) { return sessionOf(params) == kNext.session ? kNext : kFirst; }

// The whole app as it starts, over a simulator that tells the two users
// apart by their login name and then by their session.
class TwoUsersAppTest : public screens::AppTest {
protected:
    void registerScenes() override { registerAppScenes(); }

    void SetUp() override {
        AppTest::SetUp();
        ui::HttpsPreCheck::setShared(preCheck);
        sim->setHandler("login", [](const sim::RecordedRequest& request) {
            const User& user = loginNameOf(request.params) == kNext.phone ? kNext : kFirst;
            return Json{{"statusCode", 0}, {"userId", user.userId}, {"sessionId", user.session}};
        });
        const Json account = sim::SimHarness::demoFixture("getMyAccount");
        sim->setHandler("getMyAccount", [account](const sim::RecordedRequest& request) {
            const User& user = userOf(request.params);
            Json reply = account;
            reply["phonenumber"] = user.phone;
            reply["balamount"] = user.balance;
            return reply;
        });
        sim->setHandler("start-queryMoney", [](const sim::RecordedRequest& request) {
            const double balance = userOf(request.params).balance;
            return Json{{"AcctBal", balance}, {"FrzBal", 0}, {"AvlBal", balance}};
        });
    }
    void TearDown() override {
        ui::HttpsPreCheck::setShared(nullptr);
        AppTest::TearDown();
    }

    // The login flow in front (the account tab opens it when none is),
    // filled in and sent, as a person logs in; answers once the account has
    // come.
    void logInThroughTheForm(const User& user) {
        if (!inFront<QVLoginController>()) {
            ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kAccountTab));
            settle();
        }
        auto login = inFront<QVLoginController>();
        ASSERT_TRUE(login);
        ui::InputDriver::clearText(*login->phoneNum());
        ui::InputDriver::typeText(*login->phoneNum(), user.phone);
        ui::InputDriver::typeText(*login->passWord(), kTypedPassword);
        ASSERT_TRUE(tap(*login->loginButton()));
        awaitAccountOf(user);
    }

    // Waits for the login of `user` to bring his account, and for every
    // answer on its way then (his balance among them) to be taken, but the
    // `held` ones a test holds at the server.
    void awaitAccountOf(const User& user, std::size_t held = 0) {
        ASSERT_TRUE(await([&] {
            auto account = userModel->getAccountInfo();
            return userModel->isLogin() && account && account->phoneNumber == user.phone;
        }));
        ASSERT_TRUE(awaitAnswers(held));
    }

    // Without a pattern the set-up follows a login; the person skips it.
    void skipPatternSetUp() {
        if (auto setUp = inFront<QVPatternSetController>()) {
            setUp->navigationItem().rightBarButtonItem()->trigger();
            settle();
        }
    }

    // The first user logged in, the account page opened, and the tab shell
    // back in front.
    void logInFirstUser() {
        logInThroughTheForm(kFirst);
        skipPatternSetUp();
        ASSERT_EQ(mainController()->selectedIndex(), QVMainController::kAccountTab);
    }

    std::shared_ptr<QVAccountController> accountPage() const {
        return std::dynamic_pointer_cast<QVAccountController>(
            mainController()->viewControllers()[QVMainController::kAccountTab]);
    }
    std::shared_ptr<ui::ViewController> topOfStack() const { return rootNavigation()->topViewController(); }
    // Taps `view` and answers the screen it led to.
    std::shared_ptr<ui::ViewController> tapThrough(const ui::View& view) const {
        tap(view);
        return topOfStack();
    }

    // The account page's row, tapped as a person does.
    std::shared_ptr<ui::ViewController> openAccountRow(std::int64_t row) {
        EXPECT_TRUE(ui::ControllerDriver::tapTab(*mainController(), QVMainController::kAccountTab));
        settle();
        auto table = accountPage()->tableView();
        const ui::IndexPath path{static_cast<std::size_t>(row / 10), static_cast<std::size_t>(row % 10)};
        table->scrollToRow(path, ui::TableView::ScrollPosition::middle, false);
        EXPECT_TRUE(ui::ScrollDriver::tapRow(*table, path));
        settle();
        return topOfStack();
    }

    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();
};

} // namespace two_users
