/*
 * Keeps secrets in a std::map guarded by one mutex. While the store is marked unavailable, every
 * read answers nullopt and every write or removal answers false, and the map is left as it is.
 */
#include "platform/base/keychain/InMemoryCredentialStore.h"

namespace base {

std::optional<std::string> InMemoryCredentialStore::secret(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!available_) return std::nullopt;
    const auto it = items_.find(key);
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool InMemoryCredentialStore::setSecret(std::string_view key, std::string_view secret) {
    std::lock_guard lock(mutex_);
    if (!available_) return false;
    items_.insert_or_assign(std::string(key), std::string(secret));
    return true;
}

bool InMemoryCredentialStore::removeSecret(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!available_) return false;
    // Removing a key that is absent still counts as success.
    if (const auto it = items_.find(key); it != items_.end()) items_.erase(it);
    return true;
}

void InMemoryCredentialStore::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

std::map<std::string, std::string, std::less<>> InMemoryCredentialStore::items() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so callers can inspect it without holding the mutex.
    return items_;
}

} // namespace base
