#pragma once

#include "platform/base/Value.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"
#include "platform/ui/UncaughtException.h"
#include "platform/ui/UrlOpener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;

enum class ApplicationState { active, inactive, background };

// Kinds of remote-notification presentation, combined as bits.
enum RemoteNotificationType : unsigned { remoteBadge = 1, remoteSound = 2, remoteAlert = 4 };

// The one application object: its life cycle (reported to the delegate and
// then posted as a notification, in the platform's order), its windows and
// key window, URL opening, remote-notification registration, the icon badge
// and the uncaught-exception hook. The platform side (the desktop front
// end, tests) drives the life cycle through the transition calls.
class Application final : public Responder {
public:
    static constexpr const char* didFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
    static constexpr const char* willResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* didBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* willTerminateNotification = "ApplicationWillTerminateNotification";
    static constexpr const char* didReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarningNotification";

    static Application& shared();
    std::shared_ptr<Application> sharedSelf();

    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }
    ApplicationState state() const { return state_; }

    // Life cycle. launch: did-finish-launching, then did-become-active.
    // moveToBackground: will-resign-active, did-enter-background.
    // returnToForeground: will-enter-foreground, did-become-active.
    // Each step happens only from the state it leaves.
    bool launch(const base::Dictionary& options = {});
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void moveToBackground();
    void returnToForeground();
    void terminate();
    void receiveMemoryWarning();

    // Windows: the visible ones, back to front (by level, then by the order
    // in which they were shown).
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    // The front-most visible window whose views take a touch at the screen
    // point.
    std::shared_ptr<Window> windowForTouch(Point screenPoint) const;
    // Called by windows.
    void windowDidShow(const std::shared_ptr<Window>& window);
    void windowDidHide(const Window& window);
    void setKeyWindow(const std::shared_ptr<Window>& window);
    // The key window's end of editing (the keyboard closes).
    void endEditing();

    // URLs.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    void setUrlOpener(std::shared_ptr<UrlOpener> opener);
    const std::shared_ptr<UrlOpener>& urlOpener() const { return opener_; }
    // A URL with which another app opens this one.
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication);

    // Whether extensions of that kind ("keyboard" for another app's keyboard)
    // may serve the app: the delegate's answer, yes without one.
    bool allowsExtensionPoint(const std::string& identifier);
    static constexpr const char* keyboardExtensionPoint = "keyboard";

    // Remote notifications (the push service's stand-in delivers the token).
    void registerForRemoteNotifications(unsigned types);
    bool isRegisteredForRemoteNotifications() const { return remoteTypes_ != 0; }
    unsigned registeredRemoteNotificationTypes() const { return remoteTypes_; }
    void deliverDeviceToken(const std::vector<std::uint8_t>& token);
    void deliverRemoteRegistrationError(const std::string& error);
    void deliverRemoteNotification(const base::Dictionary& userInfo);
    // The same, for a notification that may start background work: the
    // completion gets the delegate's answer (failed when there is no
    // delegate).
    void deliverRemoteNotification(const base::Dictionary& userInfo, FetchCompletionHandler completion);
    // A background fetch: the delegate's performFetch, with the completion
    // (failed when there is no delegate).
    void performBackgroundFetch(FetchCompletionHandler completion);

    std::int64_t iconBadgeNumber() const { return badge_; }
    void setIconBadgeNumber(std::int64_t number) { badge_ = number; }

    // The handler runs for an exception that nothing caught, before the
    // process ends (through std::terminate).
    static void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
    static void reportUncaughtException(const UncaughtException& exception);

    // Back to a fresh application (tests): no delegate, no windows, the
    // default opener, nothing registered.
    void resetForTesting();

private:
    Application();

    void post(const char* name);

    std::weak_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::inactive;
    bool launched_ = false;
    struct Shown {
        std::weak_ptr<Window> window;
        std::uint64_t order;
    };
    std::vector<Shown> windows_;
    std::uint64_t nextOrder_ = 1;
    std::weak_ptr<Window> keyWindow_;
    std::weak_ptr<Window> previousKeyWindow_;
    std::shared_ptr<UrlOpener> opener_;
    unsigned remoteTypes_ = 0;
    std::int64_t badge_ = 0;
};

} // namespace ui
