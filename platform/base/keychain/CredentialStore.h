#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The protected store for the app's secrets (the login password, the pattern
// code): one item per key. A store that cannot be reached fails closed: reads
// answer nothing, writes answer false, the failure is logged (never the
// secret), and nothing is ever written to a plain file instead.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret under `key`; nothing when there is none or the store cannot
    // be reached.
    virtual std::optional<std::string> secret(std::string_view key) = 0;
    // Creates or replaces the item of `key`.
    virtual bool setSecret(std::string_view key, std::string_view secret) = 0;
    // Deletes the item of `key`; true also when there was none, false when
    // the item stays (the store cannot be reached, or it keeps the item
    // locked).
    virtual bool removeSecret(std::string_view key) = 0;
    // Starts reaching the store on a thread of its own (for a store behind
    // a connection), so that the first read does not pay for the connection
    // on the calling thread; calls made before it is done wait for it.
    virtual void connectInBackground() {}

    // The app's store: the one set with setShared, else the Secret Service.
    static std::shared_ptr<CredentialStore> shared();
    // Chooses the app's store (tests install an in-memory one); nullptr
    // restores the Secret Service.
    static void setShared(std::shared_ptr<CredentialStore> store);
};

} // namespace base
