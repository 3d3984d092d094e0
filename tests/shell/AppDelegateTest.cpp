/*
 * Tests the app delegate on the simulated platform. It covers the start-up sequence and what
 * launch registers, launch log order, models existing before the first network report, the push
 * credential set chosen by host type, network status posts and app-info records, and the
 * return-from-background lock-or-logout rule. It also covers device token text, push payload lines
 * and feedback, answers to remote notifications and background fetch, URL routing to the social
 * client, and the uncaught exception log. Most tests use the app AppTest launched at SetUp;
 * ColdStartTest defers the launch so a test can watch it.
 */
#include "tests/support/LogCapture.h"
#include "tests/support/app/AppTest.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/AppSettings.h"
#include "platform/base/Number.h"
#include "platform/sdk/PushClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/Window.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPatternLockFactory.h"
#include "shell/QVPresentations.h"
#include "platform/sdk/WeChatClient.h"
#include "shell/QVShellScenes.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using screens::AppTest;
using sdk::PushClient;

// Gives the arguments of the last call with that name, or an empty vector if there was none, so a
// comparison fails instead of reading past an empty list.
std::vector<std::string> pushCall(const std::string& name) {
    const auto calls = PushClient::shared().calls(name);
    return calls.empty() ? std::vector<std::string>{} : calls.back().args;
}

class AppDelegateTest : public AppTest {
protected:
    // Waits only until the user is logged in, then settles.
    void login() {
        userModel->onUserLogin("13800138000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
        settle();
    }
};

// Start-up in its order: the host type 4, the push client on the production
// credentials, remote notifications asked for, the window with the tab
// shell in the root navigation controller, no foreign keyboards.
TEST_F(AppDelegateTest, ColdStart) {
    EXPECT_EQ(QVAppDelegate::getInstance(), app);
    EXPECT_EQ(QVUrlManager::getHost(), 4);
    const auto& settings = base::AppSettings::shared();
    EXPECT_EQ(pushCall("start"), (std::vector<std::string>{settings.text("/push/production/appId"),
                                                           settings.text("/push/production/appKey"),
                                                           settings.text("/push/production/appSecret")}));
    // Guards against the equality above passing on two empty settings.
    EXPECT_FALSE(pushCall("start")[0].empty());
    EXPECT_EQ(ui::Application::shared().registeredRemoteNotificationTypes(), 7u);
    ASSERT_TRUE(window->isKeyWindow());
    auto root = rootNavigation();
    ASSERT_NE(root, nullptr);
    auto main = mainController();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(root->viewControllers().size(), 1u);
    // Four tabs, with the first one selected.
    EXPECT_EQ(main->viewControllers().size(), 4u);
    EXPECT_EQ(main->selectedIndex(), 0u);
    EXPECT_TRUE(ui::ControllerDriver::isTabBarVisible(*main));
    EXPECT_FALSE(ui::Application::shared().allowsExtensionPoint(ui::Application::keyboardExtensionPoint));
}

class ColdStartTest : public AppTest {
protected:
    // Launch is left to the test body, so a test can set up capture or observers first.
    ColdStartTest() { launchesAtSetUp = false; }
};

// The log lines of a cold start, in order.
TEST_F(ColdStartTest, LogLines) {
    // Capture begins before launch so both lifecycle lines are caught.
    LogCapture capture;
    launch();
    const std::string lines = capture.take();
    const auto launched = lines.find("applicationDidFinishLaunching");
    const auto active = lines.find("applicationDidBecomeActive");
    ASSERT_NE(launched, std::string::npos) << lines;
    ASSERT_NE(active, std::string::npos) << lines;
    EXPECT_LT(launched, active);
}

// The first status report, made when the monitor starts, already finds the
// models.
TEST_F(ColdStartTest, ModelsExistBeforeTheFirstStatusReport) {
    // Monitoring is stopped, so the launch's own start of the monitor makes the first report,
    // which the observer below sees.
    sim::SimHarness::network()->stopMonitoring();
    std::vector<bool> modelsThere;
    auto token = std::make_shared<int>();
    QVNotificationHelper::addObserver(
        token,
        [&](const base::Notification&) {
            auto instance = QVAppDelegate::getInstance();
            modelsThere.push_back(instance && instance->getUserModel() && instance->getInvestModel() &&
                                  instance->getConfigModel());
        },
        QVNotificationName::network_status_changed);
    launch();
    // Exactly one report came during launch, and it found all three models.
    EXPECT_EQ(modelsThere, (std::vector<bool>{true}));
    EXPECT_TRUE(awaitRequests("sendDataLog", 1));
}

TEST_F(AppDelegateTest, PushCredentialSetByHostType) {
    for (std::int64_t host : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(host);
        // Only host type 4 takes the production set.
        EXPECT_EQ(QVAppDelegate::pushCredentialSet(host), host == 4 ? "/push/production" : "/push/test");
    }
    const auto& settings = base::AppSettings::shared();
    EXPECT_NE(settings.text("/push/test/appId"), settings.text("/push/production/appId"));
    for (const char* set : {"/push/test/", "/push/production/"})
        for (const char* key : {"appId", "appKey", "appSecret"}) {
            const std::string value = settings.text(std::string(set) + key);
            // Each credential in both sets is 22 alphanumeric characters.
            EXPECT_EQ(value.size(), 22u) << set << key;
            EXPECT_TRUE(std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c); }));
        }
}

// Every status is posted; only the reachable ones (1 Wi-Fi... 2) send the
// app's information record, each time.
TEST_F(AppDelegateTest, NetworkStatusPostsAndSendsAppInfoWhenReachable) {
    std::vector<std::int64_t> posted;
    auto token = std::make_shared<int>();
    QVNotificationHelper::addObserver(
        token,
        [&](const base::Notification& n) {
            if (auto number = std::dynamic_pointer_cast<base::Number>(n.object)) posted.push_back(number->intValue());
        },
        QVNotificationName::network_status_changed);
    // The test's monitor reported its status before the app watched it: the
    // launch sent no record.
    std::size_t sent = 0;
    // With sent at 0, this checks that the launch sent no record.
    ASSERT_TRUE(noMoreRequests("sendDataLog", sent));
    for (std::int64_t status : {0, 1, 2, 0, 2}) {
        SCOPED_TRACE(status);
        sim::SimHarness::setNetworkStatus(status);
        // Status 0 is posted but sends no record.
        if (status == 0) continue;
        EXPECT_TRUE(awaitRequests("sendDataLog", ++sent));
    }
    // A record more would have left with the last one.
    EXPECT_TRUE(noMoreRequests("sendDataLog", sent));
    EXPECT_EQ(posted, (std::vector<std::int64_t>{0, 1, 2, 0, 2}));
    // Restores a reachable status for later tests.
    sim::SimHarness::setNetworkStatus(2);
}

// Back from the background: nothing before 300 s; from 300 s the unlock
// screen when the lock is on and a pattern is set, else the logout of a
// logged-in user, who then sees the home tab.
TEST_F(AppDelegateTest, ReturnFromTheBackground) {
    struct Case {
        double seconds;
        bool loggedIn;
        bool lockOn;
        bool pattern;
        bool lockShown;
        bool stillLoggedIn;
    };
    // 299 versus 300 seconds is the threshold. Logging out requires a logged-in user, and the lock
    // is shown only when the lock is on and a pattern is set, with the user logged in in every
    // case that shows it.
    const std::vector<Case> cases{
        {299, true, true, false, false, true},  {300, true, true, false, false, false},
        {300, true, true, true, true, true},    {299, true, true, true, false, true},
        {300, true, false, true, false, false}, {300, false, true, false, false, false},
        {3600, false, false, false, false, false},
    };
    std::vector<std::shared_ptr<ui::Window>> windowsGiven;
    // The factory records the window it is given and returns a plain controller as the unlock
    // screen.
    QVPatternLockFactory::setFactory([&](const std::shared_ptr<ui::Window>& w) {
        windowsGiven.push_back(w);
        return std::make_shared<ui::ViewController>();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << "s login " << c.loggedIn << " lock " << c.lockOn
                                        << " pattern " << c.pattern);
        // Brings login, lock switch and pattern to the case's state before each return.
        if (c.loggedIn && !userModel->isLogin()) login();
        if (!c.loggedIn && userModel->isLogin()) userModel->logout();
        QVSettings::saveUserPhonenumber("13800138000");
        QVSettings::switchPatternLock(c.lockOn);
        if (c.pattern) QVSettings::saveLockPassword("01258");
        else QVSettings::removeLockPassword();
        // Starts on the More tab, so a logout's switch to the home tab is visible.
        mainController()->setSelectedIndex(QVMainController::kMoreTab);
        windowsGiven.clear();

        backgroundFor(c.seconds);

        auto presented = rootNavigation()->presentedViewController();
        EXPECT_EQ(presented != nullptr, c.lockShown);
        if (c.lockShown) {
            EXPECT_NE(std::dynamic_pointer_cast<QVNavigationController>(presented), nullptr);
            EXPECT_EQ(windowsGiven, (std::vector<std::shared_ptr<ui::Window>>{window}));
            presented->dismissViewController(false);
            settle();
        }
        EXPECT_EQ(userModel->isLogin(), c.stillLoggedIn);
        const bool loggedOut = c.loggedIn && !c.stillLoggedIn;
        EXPECT_EQ(mainController()->selectedIndex(), loggedOut ? QVMainController::kHomeTab : QVMainController::kMoreTab);
        // Every return clears the icon badge.
        EXPECT_EQ(ui::Application::shared().iconBadgeNumber(), 0);
    }
}

// The unlock screen is shown over a flow that is already presented, and a
// second return does not stack a second one; when it cannot be made at all,
// nobody finds the account open.
TEST_F(AppDelegateTest, UnlockScreenOverPresentedFlowsOrLogout) {
    QVPatternLockFactory::setFactory([](const std::shared_ptr<ui::Window>&) { return std::make_shared<ui::ViewController>(); });
    login();
    QVSettings::saveUserPhonenumber("13800138000");
    QVSettings::switchPatternLock(true);
    QVSettings::saveLockPassword("01258");
    // A login flow is already presented, so the unlock screen must go over it.
    auto flow = QVPresentations::presentLogin(*mainController());
    settle();
    ASSERT_NE(flow, nullptr);
    for (int round = 0; round < 2; ++round) {
        backgroundFor(300);
    }
    // Two returns left exactly one unlock screen over the flow, with nothing stacked above it.
    ASSERT_NE(flow->presentedViewController(), nullptr);
    EXPECT_EQ(flow->presentedViewController()->presentedViewController(), nullptr);
    EXPECT_TRUE(userModel->isLogin());

    // An empty factory means the unlock screen cannot be made, and the return logs the user out
    // instead.
    QVPatternLockFactory::setFactory({});
    flow->presentedViewController()->dismissViewController(false);
    settle();
    backgroundFor(300);
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_EQ(flow->presentedViewController(), nullptr);
}

TEST_F(AppDelegateTest, ResigningEndsEditingAndNotesTheTime) {
    ui::Application::shared().resignActive();
    // Resigning records the background time; after 300 s of advance, the check reports false.
    EXPECT_TRUE(QVSettings::isEnterBackgroundTimein());
    advance(300);
    EXPECT_FALSE(QVSettings::isEnterBackgroundTimein());
}

TEST_F(AppDelegateTest, DeviceTokenBecomesBareHex) {
    struct Case {
        const char* description;
        const char* token;
    };
    // Angle brackets and spaces are dropped, leaving only the hex digits.
    for (const Case& c : std::vector<Case>{{"<ab12cd34 ef56ab78>", "ab12cd34ef56ab78"},
                                           {"<ab12cd34>", "ab12cd34"},
                                           {"ab12 cd34", "ab12cd34"},
                                           {"<>", ""},
                                           {"", ""}}) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(QVAppDelegate::deviceTokenText(c.description), c.token);
    }
    // The description groups four bytes per word and separates the words with a space.
    EXPECT_EQ(QVAppDelegate::deviceTokenDescription({0xab, 0x12, 0xcd, 0x34, 0xef, 0x56}), "<ab12cd34 ef56>");

    // Through the platform: the push client and the next login get it.
    ui::Application::shared().deliverDeviceToken({0xab, 0x12, 0xcd, 0x34, 0xef, 0x56, 0x78, 0x9a});
    EXPECT_EQ(pushCall("registerDeviceToken"), (std::vector<std::string>{"ab12cd34ef56789a"}));
    login();
    EXPECT_EQ(sim->lastRequest("login")->params.value("cid", ""), "ab12cd34ef56789a");
}

TEST_F(AppDelegateTest, PushPayloadIsLoggedAndAcknowledged) {
    struct Case {
        std::optional<std::vector<std::uint8_t>> payload;
        bool offline;
        const char* line;
    };
    const std::string text = "你好";
    // Bytes that are not valid UTF-8, and a missing payload, both print "(null)"; an offline
    // message adds a marker at the end.
    const std::vector<Case> cases{
        {std::vector<std::uint8_t>(text.begin(), text.end()), false, "taskId=T1,messageId:M1,payloadMsg:你好"},
        {std::vector<std::uint8_t>(text.begin(), text.end()), true, "taskId=T1,messageId:M1,payloadMsg:你好<离线消息>"},
        {std::nullopt, false, "taskId=T1,messageId:M1,payloadMsg:(null)"},
        {std::vector<std::uint8_t>{0xff, 0xfe}, true, "taskId=T1,messageId:M1,payloadMsg:(null)<离线消息>"},
    };
    for (const Case& c : cases) EXPECT_EQ(QVAppDelegate::payloadLine(c.payload, "T1", "M1", c.offline), c.line);

    PushClient::shared().playPayload(std::vector<std::uint8_t>{'h', 'i'}, "T9", "M9", true, "app");
    EXPECT_EQ(pushCall("sendFeedback"), (std::vector<std::string>{"90001", "T9", "M9"}));
    // The client holds its delegate weakly: a released delegate hears nothing.
    ui::Application::shared().setDelegate({});
    // Releases the app delegate, so the next payload gets no feedback and the count stays 1.
    app.reset();
    PushClient::shared().playPayload(std::nullopt, "T10", "M10", false, "app");
    EXPECT_EQ(PushClient::shared().calls("sendFeedback").size(), 1u);
}

TEST_F(AppDelegateTest, RemoteNotificationAndBackgroundFetch) {
    std::vector<ui::BackgroundFetchResult> answers;
    auto record = [&](ui::BackgroundFetchResult r) { answers.push_back(r); };
    // A background fetch resumes the push client.
    ui::Application::shared().performBackgroundFetch(record);
    EXPECT_EQ(PushClient::shared().calls("resume").size(), 1u);

    // A remote notification sets the tags, and a successful answer shows no alert.
    ui::Application::shared().deliverRemoteNotification({{"aps", base::Value("x")}}, record);
    EXPECT_EQ(pushCall("setTags"), (std::vector<std::string>{"个推", "推送", "iOS"}));
    EXPECT_EQ(ui::AlertView::frontAlert(), nullptr);

    // A refused tag answer makes the next notification show a one-button failure alert.
    PushClient::shared().setTagsAnswer(false);
    ui::Application::shared().deliverRemoteNotification({}, record);
    auto alert = ui::AlertView::frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Failed");
    EXPECT_EQ(alert->message(), "设置失败");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    // Three answers, one from the fetch and two from the notifications, and all of them are
    // newData.
    EXPECT_EQ(answers, std::vector<ui::BackgroundFetchResult>(3, ui::BackgroundFetchResult::newData));
}

// Launch registers the app with the social-network clients; a URL by which
// one of their apps returns reaches that client, and the app answers
// whether a client took it.
TEST_F(AppDelegateTest, SocialClientsRegisteredAndReturningUrlsRouted) {
    EXPECT_TRUE(sdk::WeChatClient::registeredAppId());
    // The same reply URL is handled directly and through the platform's open-URL path, so it is
    // recorded twice.
    const std::string wechat = sdk::WeChatClient::replyUrl({});
    EXPECT_TRUE(app->handleOpenURL(ui::Application::shared(), wechat));
    EXPECT_TRUE(ui::Application::shared().deliverOpenURL(wechat, "com.tencent.xin"));
    EXPECT_EQ(sdk::WeChatClient::handledUrls(), (std::vector<std::string>{wechat, wechat}));
    // A URL that no client takes is answered false.
    EXPECT_FALSE(ui::Application::shared().deliverOpenURL("https://example.com/", "browser"));
}

TEST_F(AppDelegateTest, UncaughtExceptionGoesToTheSystemLog) {
    std::vector<std::string> lines;
    ui::SystemLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    ui::Application::reportUncaughtException({"std::out_of_range", "vector", {}, {"#0 main", "#1 start"}});
    // The sink is reset before the asserts, so a failure cannot leave the capture in place.
    ui::SystemLog::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    // One entry joins the type, reason, user info and stack lines with CRLF separators.
    EXPECT_EQ(lines[0], "异常类型:std::out_of_range\r\n崩溃原因:vector\r\n用户信息:{}\r\n当前调用栈信息:#0 main\n#1 start\n\r\n");
}

} // namespace
