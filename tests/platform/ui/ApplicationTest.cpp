/*
 * Drives the shared Application through its life cycle, windows, URL handling, push registration,
 * background work and crash reporting. LifeLog serves as a delegate that records each callback by
 * name. The tests check that delegate calls come in order, with each notification posted after its
 * delegate call, and that a repeated state change is ignored. They also check that windows sort by
 * level, that answers to background work reach the given completion, and that the uncaught
 * exception handler and the system log sink receive what is reported.
 */
#include "UiTest.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemLog.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

// Called inside a noexcept lambda below, so the exception cannot leave it and the process ends.
[[noreturn]] void throwBoom() { throw std::runtime_error("boom"); }

class LifeLog : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    std::vector<std::uint8_t> token;
    bool didFinishLaunching(Application&, const base::Dictionary&) override {
        calls.push_back("launch");
        return true;
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didEnterBackground(Application&) override { calls.push_back("background"); }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    void willTerminate(Application&) override { calls.push_back("terminate"); }
    bool handleOpenURL(Application&, const std::string& url) override {
        calls.push_back("open " + url);
        return true;
    }
    // Keeps the latest token so a test can tell whether one was delivered.
    void didRegisterForRemoteNotifications(Application&, const std::vector<std::uint8_t>& t) override { token = t; }
};

class ApplicationTest : public UiTest {
protected:
    Application& app = Application::shared();
};

TEST_F(ApplicationTest, LifeCycleInThePlatformsOrderWithNotificationsAfterTheDelegate) {
    auto log = std::make_shared<LifeLog>();
    app.setDelegate(log);
    auto observer = std::make_shared<int>();
    for (const char* name : {Application::didEnterBackgroundNotification, Application::didBecomeActiveNotification})
        base::NotificationCenter::defaultCenter().addObserver(observer, name, [&, name](const base::Notification&) {
            log->calls.push_back(std::string("notice ") + name);
        });

    app.launch();
    app.moveToBackground();
    app.enterBackground(); // already there: nothing
    app.returnToForeground();
    app.terminate();
    // Each notification follows the delegate call for the same step: going to the background first
    // resigns and then backgrounds, the repeated enterBackground adds nothing, and terminate comes
    // last.
    EXPECT_EQ(log->calls, (std::vector<std::string>{
                              "launch", "active", std::string("notice ") + Application::didBecomeActiveNotification,
                              "resign", "background",
                              std::string("notice ") + Application::didEnterBackgroundNotification, "foreground",
                              "active", std::string("notice ") + Application::didBecomeActiveNotification,
                              "terminate"}));
    EXPECT_EQ(app.state(), ApplicationState::active);
}

TEST_F(ApplicationTest, WindowsAreOrderedByLevelAndTheKeyWindowReturnsAfterAnAlertWindow) {
    auto alert = std::make_shared<Window>();
    alert->setWindowLevel(Window::levelAlert);
    auto second = std::make_shared<Window>();
    alert->makeKeyAndVisible();
    second->setHidden(false);
    // The alert window was shown first but sorts last, after the fixture's window and second,
    // because of its higher level.
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{window, second, alert}));
    EXPECT_TRUE(alert->isKeyWindow());

    alert->setHidden(true);
    // Hiding the alert window gives key status back to the fixture's window and removes the alert
    // window from the list.
    EXPECT_EQ(app.keyWindow(), window);
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{window, second}));
}

TEST_F(ApplicationTest, OpensUrlsThroughTheOpenerAndHandsIncomingOnesToTheDelegate) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    app.setUrlOpener(opener);
    // canOpenURL only answers; of the calls here, only the accepted tel URL reaches the recording
    // opener.
    EXPECT_TRUE(app.canOpenURL("https://example.com/a"));
    EXPECT_FALSE(app.canOpenURL("weixin://"));
    EXPECT_FALSE(app.openURL("not a url"));
    EXPECT_TRUE(app.openURL("tel://4000000000"));
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{"tel://4000000000"}));

    auto log = std::make_shared<LifeLog>();
    app.setDelegate(log);
    // The source app id is passed in, but the delegate receives only the URL.
    EXPECT_TRUE(app.deliverOpenURL("wx123://platformId=wechat", "com.example.chat"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"open wx123://platformId=wechat"}));
}

TEST_F(ApplicationTest, TheDeviceTokenArrivesOnlyAfterRegistration) {
    auto log = std::make_shared<LifeLog>();
    app.setDelegate(log);
    // Delivered before registration, this token is dropped.
    app.deliverDeviceToken({1, 2});
    EXPECT_TRUE(log->token.empty());
    app.registerForRemoteNotifications(remoteBadge | remoteSound | remoteAlert);
    app.deliverDeviceToken({0xAB, 0xCD});
    EXPECT_EQ(log->token, (std::vector<std::uint8_t>{0xAB, 0xCD}));
}

// A background fetch and a remote notification with a completion: the
// delegate's answer reaches the system once; without a delegate the
// system hears of a failure; the default answer is no data, and the
// notification still reaches the delegate's plain method.
TEST_F(ApplicationTest, BackgroundWorkAnswersThroughItsCompletion) {
    class Fetcher : public LifeLog {
    public:
        void performFetch(Application&, FetchCompletionHandler completion) override {
            calls.push_back("fetch");
            completion(BackgroundFetchResult::newData);
        }
        void didReceiveRemoteNotification(Application&, const base::Dictionary&) override { calls.push_back("remote"); }
    };
    std::vector<BackgroundFetchResult> answers;
    auto record = [&](BackgroundFetchResult r) { answers.push_back(r); };

    // With no delegate yet, both calls answer failed.
    app.performBackgroundFetch(record);
    app.deliverRemoteNotification({}, record);
    auto fetcher = std::make_shared<Fetcher>();
    app.setDelegate(fetcher);
    app.performBackgroundFetch(record);
    // Fetcher overrides only the plain remote notification method, so after it runs the answer
    // falls back to noData.
    app.deliverRemoteNotification({}, record);
    // The temporary delegate's only owner is gone when this line ends; the next fetch is expected
    // to answer failed, as with no delegate.
    app.setDelegate(std::make_shared<LifeLog>()); // gone at once: no delegate
    app.performBackgroundFetch(record);
    EXPECT_EQ(fetcher->calls, (std::vector<std::string>{"fetch", "remote"}));
    EXPECT_EQ(answers, (std::vector<BackgroundFetchResult>{BackgroundFetchResult::failed, BackgroundFetchResult::failed,
                                                            BackgroundFetchResult::newData,
                                                            BackgroundFetchResult::noData,
                                                            BackgroundFetchResult::failed}));
}

TEST_F(ApplicationTest, TheUncaughtExceptionHandlerGetsTheReport) {
    UncaughtException seen;
    Application::setUncaughtExceptionHandler([&](const UncaughtException& e) { seen = e; });
    Application::reportUncaughtException({"NSRangeException", "index 3 beyond bounds", {}, {"frame 0"}});
    // Clearing the handler keeps later reports from writing into this test's local variable.
    Application::setUncaughtExceptionHandler({});
    EXPECT_EQ(seen.name, "NSRangeException");
    EXPECT_EQ(seen.reason, "index 3 beyond bounds");
}

TEST_F(ApplicationTest, AnUncaughtExceptionReachesTheHandlerBeforeTheProcessEnds) {
    // The death test runs the block in a child process and matches its stderr against the text.
    // The noexcept lambda turns the throw into process termination, and the handler must print
    // before that happens.
    EXPECT_DEATH(
        {
            Application::setUncaughtExceptionHandler([](const UncaughtException& e) {
                std::fprintf(stderr, "caught %s: %s\n", e.name.c_str(), e.reason.c_str());
            });
            [] () noexcept { throwBoom(); }(); // nothing catches it
        },
        "caught std::runtime_error: boom");
}

TEST_F(ApplicationTest, SystemLogLinesGoToTheInstalledSink) {
    std::vector<std::string> lines;
    SystemLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    SystemLog::write("-[QVShareView dealloc]");
    // Cleared before lines goes out of scope, so later writes cannot reach it.
    SystemLog::setSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"-[QVShareView dealloc]"}));
}

} // namespace
} // namespace ui
