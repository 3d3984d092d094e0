/*
 * Runs the app singleton and steps it through the launch, active and background states, telling
 * the delegate and then posting a notification at each life-cycle step. It tracks shown windows by
 * level and show order to choose the key window and the window under a touch. It forwards URLs,
 * remote notifications and background fetches to the delegate, and routes std::terminate into a
 * reportable handler.
 */
#include "platform/ui/Application.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/TypeName.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <mutex>
#include <typeinfo>

namespace ui {
namespace {

// std::terminate runs on whichever thread failed, so the handler is set and read under the lock.
struct ExceptionHook {
    std::mutex mutex;
    UncaughtExceptionHandler handler;
    bool installed = false;
};

ExceptionHook& hook() {
    static ExceptionHook h;
    return h;
}

std::vector<std::string> callStack() {
    void* frames[64];
    // At most 64 frames are taken; if backtrace_symbols returns null the list stays empty, and its
    // single allocated block is released with std::free.
    const int count = backtrace(frames, 64);
    std::vector<std::string> lines;
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    for (int i = 0; symbols && i < count; ++i) lines.emplace_back(symbols.get()[i]);
    return lines;
}

// As the terminate handler, this names a std::exception by its dynamic type with what() as the
// reason. Anything else is reported as "unknown exception", and a terminate with no exception as
// "terminate". The call stack is added, and the handler aborts after reporting.
[[noreturn]] void onTerminate() {
    UncaughtException info;
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            info.name = base::typeName(typeid(e));
            info.reason = e.what();
        } catch (...) {
            info.name = "unknown exception";
        }
    } else {
        info.name = "terminate";
    }
    info.callStack = callStack();
    Application::reportUncaughtException(info);
    std::abort();
}

} // namespace

Application::Application() : opener_(std::make_shared<RecordingUrlOpener>()) {}

Application& Application::shared() {
    // Held by a shared_ptr so that weak_from_this in sharedSelf can lock it.
    static std::shared_ptr<Application> app(new Application);
    return *app;
}

std::shared_ptr<Application> Application::sharedSelf() {
    return std::static_pointer_cast<Application>(weak_from_this().lock());
}

void Application::post(const char* name) {
    base::NotificationCenter::defaultCenter().post(name, sharedSelf());
}

// Life cycle ---------------------------------------------------------------------

bool Application::launch(const base::Dictionary& options) {
    // Launch happens once; a second call returns false and tells no one.
    if (launched_) return false;
    launched_ = true;
    state_ = ApplicationState::inactive;
    bool result = true;
    // Without a delegate the launch counts as successful.
    if (auto d = delegate()) result = d->didFinishLaunching(*this, options);
    post(didFinishLaunchingNotification);
    // Launching ends active: inactive first, then didFinishLaunching, then becomeActive.
    becomeActive();
    return result;
}

void Application::resignActive() {
    // Each step below runs only from its one starting state (active → inactive → background →
    // inactive → active), so a call out of order does nothing.
    if (state_ != ApplicationState::active) return;
    if (auto d = delegate()) d->willResignActive(*this);
    post(willResignActiveNotification);
    // The state changes after the notification, so observers still see active.
    state_ = ApplicationState::inactive;
}

void Application::enterBackground() {
    if (state_ != ApplicationState::inactive) return;
    // Here the state changes first, so the delegate already sees background.
    state_ = ApplicationState::background;
    if (auto d = delegate()) d->didEnterBackground(*this);
    post(didEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::background) return;
    if (auto d = delegate()) d->willEnterForeground(*this);
    post(willEnterForegroundNotification);
    state_ = ApplicationState::inactive;
}

void Application::becomeActive() {
    if (state_ != ApplicationState::inactive) return;
    state_ = ApplicationState::active;
    if (auto d = delegate()) d->didBecomeActive(*this);
    post(didBecomeActiveNotification);
}

void Application::moveToBackground() {
    // From active both steps run; from inactive only enterBackground does.
    resignActive();
    enterBackground();
}

void Application::returnToForeground() {
    enterForeground();
    becomeActive();
}

void Application::terminate() {
    // Terminating leaves the state unchanged.
    if (auto d = delegate()) d->willTerminate(*this);
    post(willTerminateNotification);
}

void Application::receiveMemoryWarning() {
    if (auto d = delegate()) d->didReceiveMemoryWarning(*this);
    post(didReceiveMemoryWarningNotification);
}

// Windows ---------------------------------------------------------------------------

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::pair<const Shown*, std::shared_ptr<Window>>> alive;
    for (const Shown& shown : windows_)
        if (auto window = shown.window.lock(); window && !window->isHidden()) alive.emplace_back(&shown, window);
    // Sorting by level, then by show order, runs the result back to front; a later-shown window of
    // the same level comes after.
    std::stable_sort(alive.begin(), alive.end(), [](const auto& a, const auto& b) {
        if (a.second->windowLevel() != b.second->windowLevel())
            return a.second->windowLevel() < b.second->windowLevel();
        return a.first->order < b.first->order;
    });
    std::vector<std::shared_ptr<Window>> out;
    for (auto& entry : alive) out.push_back(std::move(entry.second));
    return out;
}

std::shared_ptr<Window> Application::windowForTouch(Point screenPoint) const {
    const auto shown = windows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        (*it)->layoutIfNeeded();
        // The front-most hit wins; layout is done first so hit testing sees current frames.
        if ((*it)->hitTest((*it)->convertFromScreen(screenPoint))) return *it;
    }
    return nullptr;
}

void Application::windowDidShow(const std::shared_ptr<Window>& window) {
    // Drops dead entries and any earlier entry for this window, so showing it again moves it in
    // front of its level with a fresh order.
    std::erase_if(windows_, [&](const Shown& s) { return s.window.expired() || s.window.lock() == window; });
    windows_.push_back({window, nextOrder_++});
}

void Application::windowDidHide(const Window& window) {
    std::erase_if(windows_, [&](const Shown& s) {
        auto w = s.window.lock();
        return !w || w.get() == &window;
    });
    if (keyWindow().get() == &window) {
        auto previous = previousKeyWindow_.lock();
        keyWindow_.reset();
        previousKeyWindow_.reset();
        // Only one step of history is kept: the previous key window returns if it is still shown;
        // otherwise there is no key window.
        if (previous && previous.get() != &window && !previous->isHidden()) keyWindow_ = previous;
    }
    Toast::windowDidHide(window);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
    auto current = keyWindow();
    if (current == window) return;
    // For example, with A key, setKeyWindow(B) remembers A, and hiding B then makes A key again.
    previousKeyWindow_ = current;
    keyWindow_ = window;
}

void Application::endEditing() {
    if (auto key = keyWindow()) key->endEditing(true);
}

// URLs and notifications ---------------------------------------------------------------

bool Application::openURL(const std::string& url) { return opener_ && opener_->open(url); }

bool Application::canOpenURL(const std::string& url) const { return opener_ && opener_->canOpen(url); }

void Application::setUrlOpener(std::shared_ptr<UrlOpener> opener) {
    // A null opener is replaced with a new RecordingUrlOpener, so opener_ stays non-null.
    opener_ = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication) {
    auto d = delegate();
    return d && d->openURL(*this, url, sourceApplication);
}

bool Application::allowsExtensionPoint(const std::string& identifier) {
    auto d = delegate();
    // With no delegate every extension point is allowed.
    return !d || d->shouldAllowExtensionPointIdentifier(*this, identifier);
}

void Application::registerForRemoteNotifications(unsigned types) { remoteTypes_ = types; }

void Application::deliverDeviceToken(const std::vector<std::uint8_t>& token) {
    // Tokens reach the delegate only while isRegisteredForRemoteNotifications holds.
    if (!isRegisteredForRemoteNotifications()) return;
    if (auto d = delegate()) d->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRemoteRegistrationError(const std::string& error) {
    if (auto d = delegate()) d->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const base::Dictionary& userInfo) {
    if (auto d = delegate()) d->didReceiveRemoteNotification(*this, userInfo);
}

void Application::deliverRemoteNotification(const base::Dictionary& userInfo, FetchCompletionHandler completion) {
    if (auto d = delegate())
        d->didReceiveRemoteNotification(*this, userInfo, std::move(completion));
    else if (completion)
        completion(BackgroundFetchResult::failed);
}

void Application::performBackgroundFetch(FetchCompletionHandler completion) {
    if (auto d = delegate())
        d->performFetch(*this, std::move(completion));
    else if (completion)
        completion(BackgroundFetchResult::failed);
}

void Application::setUncaughtExceptionHandler(UncaughtExceptionHandler handler) {
    std::lock_guard lock(hook().mutex);
    hook().handler = std::move(handler);
    // The terminate handler is installed once; later calls only replace the callback.
    if (!hook().installed) {
        hook().installed = true;
        std::set_terminate(onTerminate);
    }
}

void Application::reportUncaughtException(const UncaughtException& exception) {
    UncaughtExceptionHandler handler;
    {
        std::lock_guard lock(hook().mutex);
        // Copied under the lock and called after it is released, so the handler may itself call
        // setUncaughtExceptionHandler without deadlocking.
        handler = hook().handler;
    }
    if (handler) handler(exception);
}

void Application::resetForTesting() {
    // The uncaught-exception handler is left as it is.
    AlertView::resetForTesting();
    Toast::hideCurrent();
    for (const auto& window : windows()) window->setHidden(true);
    windows_.clear();
    keyWindow_.reset();
    previousKeyWindow_.reset();
    delegate_.reset();
    state_ = ApplicationState::inactive;
    launched_ = false;
    // Back to a fresh RecordingUrlOpener, as after construction.
    opener_ = std::make_shared<RecordingUrlOpener>();
    remoteTypes_ = 0;
    badge_ = 0;
    if (auto responder = currentFirstResponder()) responder->forceResignFirstResponder();
    Keyboard::shared().reset();
    Pasteboard::general().setString(std::nullopt);
}

} // namespace ui
