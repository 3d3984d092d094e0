#pragma once

#include "platform/base/keychain/CredentialStore.h"

#include <future>
#include <mutex>
#include <optional>
#include <string>

namespace base {

// The credential store on the desktop's Secret Service (gnome-keyring and
// the like, over the session bus, through libsecret). Each key is one
// generic-password item of the schema "lending-client.GenericPassword" with
// the attributes "service" (ours) and "account" (the key), in the default
// collection. Calls are synchronous; the connection to the service (the
// bus, the service's session) is made by the first call, or ahead of it by
// connectInBackground(). Without a reachable, unlocked service
// every call fails closed with a logged error.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    static constexpr const char* defaultService = "lending-client";

    explicit SecretServiceCredentialStore(std::string service = defaultService);

    std::optional<std::string> secret(std::string_view key) override;
    bool setSecret(std::string_view key, std::string_view secret) override;
    bool removeSecret(std::string_view key) override;
    void connectInBackground() override;
    // Deletes every item of the store's service (a run of its own leaves
    // none behind); false when one stays, as removeSecret.
    bool removeAll();
    const std::string& service() const { return service_; }

    // Whether a Secret Service answers on the session bus and its default
    // collection exists and is unlocked, so that items can be written
    // without a prompt.
    static bool isAvailable();

private:
    // Waits for a connection that connectInBackground() is making.
    void awaitConnection();
    // Deletes the item of the account, or every item of the service.
    bool clear(const std::optional<std::string>& account);

    std::string service_;
    std::mutex connectionMutex_;
    std::shared_future<void> connection_;
};

} // namespace base
