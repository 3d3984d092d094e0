/*
 * Holds the process-wide credential store behind a mutex and creates a Secret Service store on the
 * first shared() call unless one was installed with setShared.
 */
#include "platform/base/keychain/CredentialStore.h"

#include "platform/base/keychain/SecretServiceCredentialStore.h"

#include <mutex>

namespace base {
namespace {

std::mutex sharedMutex;
std::shared_ptr<CredentialStore> sharedStore;

} // namespace

std::shared_ptr<CredentialStore> CredentialStore::shared() {
    std::lock_guard lock(sharedMutex);
    // After setShared(nullptr), the next shared() call creates a fresh Secret Service store.
    if (!sharedStore) sharedStore = std::make_shared<SecretServiceCredentialStore>();
    // Returns a shared_ptr copy, so a caller keeps its store alive even if setShared later
    // replaces it.
    return sharedStore;
}

void CredentialStore::setShared(std::shared_ptr<CredentialStore> store) {
    std::lock_guard lock(sharedMutex);
    sharedStore = std::move(store);
}

} // namespace base
