#pragma once

#include "platform/base/keychain/CredentialStore.h"

#include <map>
#include <mutex>

namespace base {

// A credential store that lives in memory only, for tests. It can play an
// unreachable store (setAvailable(false)): then it fails closed like the
// real one.
class InMemoryCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> secret(std::string_view key) override;
    bool setSecret(std::string_view key, std::string_view secret) override;
    bool removeSecret(std::string_view key) override;

    void setAvailable(bool available);
    std::map<std::string, std::string, std::less<>> items() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> items_;
    bool available_ = true;
};

} // namespace base
