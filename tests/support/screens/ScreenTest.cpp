/*
 * Resets the shared world for each screen test and gives the helpers a test uses to act as a
 * person would: every UI and storage registry is cleared, the main queue runs on a test clock, the
 * stack is made, and each tap or pull is followed by a settle. settle moves the clock only while a
 * window's view tree animates or a transition is under way. A tap that misses reaches failOnMiss,
 * which throws unless a MissExpected is alive. TearDown opens every reply gate and stops the
 * simulator before the test's members go.
 */
#include "tests/support/screens/ScreenTest.h"

#include "core/foundation/QVSettings.h"
#include "core/protocol/XRSessionManager.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/keychain/CredentialStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "tests/support/sim/ReplyGate.h"

#include <filesystem>
#include <stdexcept>

namespace screens {
namespace {

// Turns fractional seconds into the run loop's duration type; duration_cast truncates toward zero
// when Duration is coarser than the value.
base::Duration seconds(double s) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(s));
}

// Depth-first over the view tree: true as soon as this view or any descendant reports an
// animation.
bool animating(const ui::View& view) {
    if (view.isAnimating()) return true;
    for (const auto& child : view.subviews())
        if (animating(*child)) return true;
    return false;
}

// Looks only at the windows the application lists, so a window that is not registered with it
// never holds settle back.
bool inFlight() {
    for (const auto& window : ui::Application::shared().windows())
        if (animating(*window) || ui::ControllerDriver::isTransitioning(*window)) return true;
    return false;
}

// Count of live MissExpected guards; guards may nest, since each constructor adds one and each
// destructor takes one away.
int missesExpected = 0;

// Ends the test at once: what comes after a tap that did not happen only
// waits for what the tap would have started.
void failOnMiss(const std::string& what) {
    // The exception escapes the test body, and gtest reports it as a failure of that test.
    if (missesExpected == 0) throw std::runtime_error(what);
}

} // namespace

ScreenTest::MissExpected::MissExpected() { ++missesExpected; }
ScreenTest::MissExpected::~MissExpected() { --missesExpected; }

// Windows drop their root controllers before the application is reset; the main queue is reset
// before useTestClock installs a new clock, which is returned to the caller.
std::shared_ptr<base::TestClock> resetWorld(const std::shared_ptr<base::InMemoryCredentialStore>& keychain) {
    auto& app = ui::Application::shared();
    for (const auto& shown : app.windows()) shown->setRootViewController(nullptr);
    app.resetForTesting();
    ui::AlertView::resetForTesting();
    ui::Toast::hideCurrent();
    ui::Screen::main().reset();
    ui::Storyboard::resetForTesting();
    ui::Nib::resetForTesting();
    base::RunLoop::main().reset();
    auto clock = base::RunLoop::main().useTestClock();
    auto& defaults = base::UserDefaults::standardUserDefaults();
    std::error_code ec;
    // The error_code overload keeps a missing defaults file from throwing, and reload then starts
    // from empty defaults.
    std::filesystem::remove(defaults.path(), ec);
    defaults.reload();
    base::CredentialStore::setShared(keychain);
    QVSettings::resetForTesting();
    return clock;
}

void advance(double s) { base::RunLoop::main().advance(seconds(s)); }

void settle() {
    auto& loop = base::RunLoop::main();
    loop.runUntilIdle();
    // At most 100 steps of 0.05 s, so the clock moves 5 s at most; a 0.35 s transition ends after
    // 7 steps, and with nothing in flight the loop never runs. The second runUntilIdle runs
    // completions queued by the last step.
    for (int step = 0; step < 100 && inFlight(); ++step) advance(0.05);
    loop.runUntilIdle();
}

void ScreenTest::SetUp() {
    // The miss observer goes in first, so taps made while makeStack runs are checked too; a window
    // is made only when makeStack left none.
    ui::InputDriver::setMissObserver(failOnMiss);
    clock = resetWorld(keychain);
    QVUrlManager::setHost(sim.hostType());
    makeStack();
    if (!window) {
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
}

void ScreenTest::makeStack() {
    // Start-up's order: transport, protocol, facade, then the models.
    transport = std::make_shared<QVHttpProxy>(QVUrlManager::getHost() == 4);
    protocol = XRProtocol::create(transport);
    service = BRQService::create(protocol);
    investModel = QVInvestModel::create(service);
    userModel = QVUserModel::create(service);
    configModel = QVConfigModel::create(service);
}

void ScreenTest::TearDown() {
    // A test's handlers may read its own members, which go before the
    // simulator does: no handler runs once the test is over.
    sim::ReplyGate::openAll();
    sim->stop();
    if (window) window->setRootViewController(nullptr);
    ui::Application::shared().resetForTesting();
    ui::Storyboard::resetForTesting();
    ui::Nib::resetForTesting();
    ui::Screen::main().reset();
    base::CredentialStore::setShared(nullptr);
    QVSettings::resetForTesting();
    ui::InputDriver::setMissObserver(nullptr);
}

bool ScreenTest::await(const std::function<bool()>& done, base::Duration bound) {
    return base::RunLoop::main().runUntil(done, bound);
}

bool ScreenTest::awaitRequests(const std::string& command, std::size_t count) {
    return await([&] { return sim->requests(command).size() >= count; });
}

bool ScreenTest::noMoreRequests(const std::string& command, std::size_t count, base::Duration within) {
    // Waits out the whole `within` bound; with count 1, a second request at 200 ms makes this
    // false, and so does finding no request at all.
    return !await([&] { return sim->requests(command).size() > count; }, within) &&
           sim->requests(command).size() == count;
}

bool ScreenTest::awaitAnswers(std::size_t held) {
    // Settles whether or not the bound ran out, so the screen reflects whatever answers did
    // arrive.
    const bool answered = await([&] { return protocol->httpService()->userRequestsOnTheirWay() <= held; });
    settle();
    return answered;
}

bool ScreenTest::awaitHittable(const ui::View& view, base::Duration bound) {
    return await(
        [&] {
            // Settling inside the condition lets each poll finish fades and transitions before the
            // hit test.
            settle();
            return ui::InputDriver::isHittable(view);
        },
        bound);
}

bool ScreenTest::tap(const ui::View& view) {
    // The result is ignored: a control that is still covered is tapped anyway, so the miss
    // observer names what was over it.
    awaitHittable(view);
    const bool landed = ui::InputDriver::tap(view);
    settle();
    return landed;
}

void ScreenTest::showRoot(const std::shared_ptr<ui::ViewController>& controller) {
    window->setRootViewController(controller);
    settle();
}

void ScreenTest::pull(ui::ScrollView& list) {
    // An offset of minus the top inset is the list's resting top; the drag then pulls it 100
    // points down.
    list.setContentOffset({0, -list.contentInset().top});
    ui::ScrollDriver::drag(list, {0, 100});
    settle();
}

std::optional<std::string> ScreenTest::toastText() {
    if (auto toast = ui::Toast::current()) return toast->text();
    return std::nullopt;
}

std::shared_ptr<ui::ViewController> ScreenTest::topController() const {
    return window ? ui::ControllerDriver::topMostViewController(*window) : nullptr;
}

} // namespace screens
