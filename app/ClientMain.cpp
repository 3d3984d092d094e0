#include "app/ClientMain.h"

#include "app/AppScenes.h"
#include "app/HeadlessScript.h"
#include "app/ScriptedRun.h"
#include "app/SettingsOverlay.h"
#include "core/foundation/NSStringExt.h"
#include "platform/base/AppSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringTable.h"
#include "platform/base/keychain/CredentialStore.h"
#include "platform/ui/Application.h"
#include "shell/QVAppDelegate.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <thread>
#include <type_traits>

namespace {

// The delegate lives as long as the process (the application holds it weakly).
std::shared_ptr<QVAppDelegate>& delegate() {
    static std::shared_ptr<QVAppDelegate> d;
    return d;
}

std::int64_t nanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

bool timingsWanted() { return std::getenv("QV_STARTUP_TIMINGS") != nullptr; }

// With $QV_STARTUP_TIMINGS set, start-up prints how long it spent on a few
// things ("phase <name> <ns>"), and the start-up benchmark reports their
// share: the reads of the settings file and of the string table (made first,
// one after the other; later reads use what they loaded), the calls that the
// launch makes to the credential store (with any wait for its connection),
// and the launch itself.
void timeTableReads() {
    auto start = std::chrono::steady_clock::now();
    (void)base::AppSettings::shared().integer("/hostType");
    std::cout << "phase settings " << nanosecondsSince(start) << '\n';
    start = std::chrono::steady_clock::now();
    (void)base::localized("str_title_home");
    std::cout << "phase strings " << nanosecondsSince(start) << '\n';
}

// The app's credential store, adding up the time that its callers spend in it.
class TimedCredentialStore final : public base::CredentialStore {
public:
    explicit TimedCredentialStore(std::shared_ptr<base::CredentialStore> store) : store_(std::move(store)) {}

    std::optional<std::string> secret(std::string_view key) override {
        return timed([&] { return store_->secret(key); });
    }
    bool setSecret(std::string_view key, std::string_view secret) override {
        return timed([&] { return store_->setSecret(key, secret); });
    }
    bool removeSecret(std::string_view key) override {
        return timed([&] { return store_->removeSecret(key); });
    }
    void connectInBackground() override { store_->connectInBackground(); }

    std::int64_t spentNs() const { return spentNs_; }

private:
    template <typename Call> std::invoke_result_t<Call> timed(Call call) {
        const auto start = std::chrono::steady_clock::now();
        auto result = call();
        spentNs_ += nanosecondsSince(start);
        return result;
    }

    std::shared_ptr<base::CredentialStore> store_;
    std::atomic<std::int64_t> spentNs_{0};
};

} // namespace

std::optional<ClientMain::Options> ClientMain::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string>* target = arg == "--settings" ? &options.settings
                                           : arg == "--headless" ? &options.headless
                                                                 : nullptr;
        if (!target) {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a file";
            return std::nullopt;
        }
        *target = args[++i];
    }
    return options;
}

bool ClientMain::start(const Options& options, std::string& error) {
    // The credential store's connection (the session bus, the Secret
    // Service's session) takes longer than anything else that start-up
    // reads: it is made while the rest starts, and the pattern-lock check
    // at the end of the launch finds it ready.
    std::shared_ptr<TimedCredentialStore> timedStore;
    if (timingsWanted()) {
        timedStore = std::make_shared<TimedCredentialStore>(base::CredentialStore::shared());
        base::CredentialStore::setShared(timedStore);
    }
    base::CredentialStore::shared()->connectInBackground();
    if (const auto overlay = SettingsOverlay::chosen(options.settings)) {
        if (auto problem = SettingsOverlay::apply(*overlay)) {
            error = *problem;
            return false;
        }
    }
    // Every password the client sends is enciphered with these: without them
    // no login could work, so the client says so instead of starting.
    if (auto problem = NSStringExt::checkCipherSettings()) {
        error = "settings: " + *problem + "; set /cipher/key and /cipher/iv in the settings or the --settings file";
        return false;
    }
    if (timingsWanted()) timeTableReads();
    registerAppScenes();
    delegate() = QVAppDelegate::create();
    auto& application = ui::Application::shared();
    application.setDelegate(delegate());
    const auto launchStart = std::chrono::steady_clock::now();
    application.launch();
    if (timedStore) {
        std::cout << "phase launch " << nanosecondsSince(launchStart) << '\n';
        std::cout << "phase keychain " << timedStore->spentNs() << '\n';
    }
    return true;
}

void ClientMain::quitOnSignals(std::function<void()> quit) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, quit = std::move(quit)]() mutable {
        int signal = 0;
        sigwait(&set, &signal);
        base::RunLoop::main().async(std::move(quit));
    }).detach();
}

void ClientMain::stop() {
    auto& application = ui::Application::shared();
    application.terminate();
    application.setDelegate({});
    delegate().reset();
    base::RunLoop::main().runUntilIdle();
}

int ClientMain::run(int argc, char** argv) {
    if (timingsWanted())
        std::cout << "entered " << std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count()
                  << '\n';
    std::string error;
    const auto options = parse(std::vector<std::string>(argv + 1, argv + argc), error);
    std::optional<HeadlessScript> script;
    if (options && options->headless) script = HeadlessScript::load(*options->headless, error);
    if (!options || (options->headless && !script)) {
        std::cerr << "lending-client: " << error << "\nusage: lending-client [--settings FILE] [--headless SCRIPT]\n";
        return 2;
    }
    // A script runs in a world of its own, whatever a person's runs left.
    const std::optional<ScriptedRun> scripted = script ? ScriptedRun::begin(error) : std::nullopt;
    if (script && !scripted) {
        std::cerr << "lending-client: " << error << '\n';
        return 2;
    }
    quitOnSignals([] { base::RunLoop::main().quit(); });
    if (!start(*options, error)) {
        std::cerr << "lending-client: " << error << '\n';
        return 2;
    }
    int status = 0;
    if (script)
        status = script->run(std::cout) ? 0 : 1;
    else
        base::RunLoop::main().run();
    stop();
    return status;
}
