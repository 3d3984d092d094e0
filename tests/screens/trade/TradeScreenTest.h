#pragma once

#include "screens/trade/QVTradeScenes.h"

#include "core/foundation/QVNotificationName.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPlaceholderController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVWebViewController.h"
#include "tests/support/app/AppTest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace trade_test {

using Json = nlohmann::json;

// The whole app on the simulator with the trading screens registered, a
// logged-in demo user and helpers to open a screen the way the app does
// (from its storyboard, pushed on the app's navigation stack).
// Counts the posts of one notice while it lives.
class NoticeCount {
public:
    explicit NoticeCount(std::string_view name) {
        base::NotificationCenter::defaultCenter().addObserver(token_, std::string(name),
                                                              [this](const base::Notification&) { ++count_; });
    }
    ~NoticeCount() { base::NotificationCenter::defaultCenter().removeObserver(token_.get()); }
    NoticeCount(const NoticeCount&) = delete;
    NoticeCount& operator=(const NoticeCount&) = delete;
    std::size_t count() const { return count_; }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::size_t count_ = 0;
};

class TradeScreenTest : public screens::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::HttpsPreCheck::setShared(preCheck);
    }
    void TearDown() override {
        ui::HttpsPreCheck::setShared(nullptr);
        AppTest::TearDown();
    }

    void registerScenes() override {
        AppTest::registerScenes();
        registerTradeScenes();
    }

    // The demo user logged in, his account and balance read: the replies
    // to what the login asks (the account, the balance, and the balance the
    // account's reply asks) have all come, so none of them lands later over
    // what the test sets up next.
    void login() {
        std::size_t accounts = 0, balances = 0;
        auto listener = std::make_shared<int>();
        auto& centre = base::NotificationCenter::defaultCenter();
        centre.addObserver(listener, std::string(QVNotificationName::user_account),
                           [&](const base::Notification&) { ++accounts; });
        centre.addObserver(listener, std::string(QVNotificationName::account_balance_updated),
                           [&](const base::Notification&) { ++balances; });
        userModel->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        ASSERT_TRUE(await([&] { return accounts >= 1 && balances >= 2; }))
            << accounts << " account and " << balances << " balance replies";
        centre.removeObserver(listener.get());
        settle();
    }

    // What the server says the available balance is from now on, as the
    // double it sends.
    void setBalance(double yuan) {
        Json account = fixture("getMyAccount");
        account["balamount"] = yuan;
        sim->setReply("getMyAccount", account);
        sim->setReply("start-queryMoney", Json{{"AcctBal", yuan}, {"FrzBal", 0.0}, {"AvlBal", yuan}});
    }

    static Json fixture(const std::string& name) { return sim::SimHarness::demoFixture(name); }

    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();

    // Makes the scene from its storyboard, lets `prepare` set its inputs and
    // pushes it on the app's stack.
    template <class Screen, class Prepare>
    std::shared_ptr<Screen> open(const char* storyboard, const char* identifier, Prepare prepare) {
        auto screen = std::dynamic_pointer_cast<Screen>(QVStoryboardLoader::loadViewController(storyboard, identifier));
        EXPECT_TRUE(screen) << storyboard << "/" << identifier;
        if (!screen) return nullptr;
        prepare(*screen);
        rootNavigation()->pushViewController(screen, false);
        settle();
        return screen;
    }

    std::shared_ptr<ui::ViewController> topOfStack() const { return rootNavigation()->topViewController(); }
    std::shared_ptr<QVWebViewController> webPage() const {
        return std::dynamic_pointer_cast<QVWebViewController>(topOfStack());
    }
    // The recharge screen presented over the app, when there is one.
    std::shared_ptr<QVPlaceholderController> chargeScreen() const {
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(rootNavigation()->presentedViewController());
        return nav ? std::dynamic_pointer_cast<QVPlaceholderController>(nav->topViewController()) : nullptr;
    }

    // The platform page shown in `page` passes its pre-check, loads and
    // reports its outcome.
    void report(QVWebViewController& page, const std::string& query) {
        EXPECT_TRUE(preCheck->complete(ui::HttpsPreCheck::Outcome::responded));
        settle();
        EXPECT_TRUE(ui::WebDriver::finishLoad(*page.webview()));
        EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*page.webview(), "p2p://result?" + query));
        settle();
    }

    // A tap while the screen's wait notice shows: the notice may take it,
    // and nothing may come of it either way.
    static void tapUnderTheWait(const ui::View& view) {
        MissExpected underTheWait;
        ui::InputDriver::tap(view);
        settle();
    }
    static void pressAlertButton(std::int64_t index) {
        ui::InputDriver::pressAlertButton(index);
        settle();
    }
};

} // namespace trade_test
