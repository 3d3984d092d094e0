/*
 * Gives a scripted run a folder and a credential store of its own. begin makes both, the
 * constructor points the app's folders and shared store at them and keeps the store it replaces,
 * and the destructor undoes this in reverse. A moved-from run has an empty root, so its destructor
 * does nothing.
 */
#include "app/ScriptedRun.h"

#include "platform/base/AppFolders.h"
#include "platform/base/keychain/SecretServiceCredentialStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include <unistd.h>

std::optional<ScriptedRun> ScriptedRun::begin(std::string& error) {
    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    // Without a known temporary folder, /tmp is used; mkdtemp fills in the six X's in place, so
    // pattern then holds the folder made.
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : temporary) / "lending-script-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder for the scripted run (" + pattern + "): " + std::strerror(errno) +
                "; free some space there or point TMPDIR at another folder";
        return std::nullopt;
    }
    auto store = std::make_shared<base::SecretServiceCredentialStore>(
        std::string(base::SecretServiceCredentialStore::defaultService) + "-script-" + std::to_string(::getpid()));
    return ScriptedRun(pattern, std::move(store));
}

ScriptedRun::ScriptedRun(std::filesystem::path root, std::shared_ptr<base::SecretServiceCredentialStore> store)
    : root_(std::move(root)), store_(std::move(store)), kept_(base::CredentialStore::shared()) {
    base::AppFolders::setRoot(root_);
    base::CredentialStore::setShared(store_);
}

ScriptedRun::ScriptedRun(ScriptedRun&& other) noexcept
    : root_(std::exchange(other.root_, {})), store_(std::move(other.store_)), kept_(std::move(other.kept_)) {}

ScriptedRun::~ScriptedRun() {
    if (root_.empty()) return; // moved from
    // The run's items go while its store is still the one set; only then does the app's kept store
    // come back.
    store_->removeAll();
    base::CredentialStore::setShared(kept_);
    base::AppFolders::setRoot({});
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

const std::string& ScriptedRun::keyringService() const { return store_->service(); }
