#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace base {
class CredentialStore;
class SecretServiceCredentialStore;
}

// A scripted run's world of its own (lending-client --headless,
// lending-desktop --script, the gallery): the app's folders under a fresh
// temporary root, and the credential store's items under a service of the
// run's own. What a person's own runs keep (the current user, a pattern or
// a skipped set-up, the kept login) is neither read nor changed, and every
// run starts from nothing. Both are gone when the run ends. Made before
// anything reads the app's folders or its store (the user defaults are
// bound to their file at their first use).
class ScriptedRun {
public:
    // Nothing, and the reason in `error`, when no folder can be made.
    static std::optional<ScriptedRun> begin(std::string& error);

    ScriptedRun(ScriptedRun&& other) noexcept;
    ScriptedRun& operator=(ScriptedRun&&) = delete;
    ScriptedRun(const ScriptedRun&) = delete;
    ~ScriptedRun(); // the run's items and folder go; the app's folders and store come back

    const std::filesystem::path& root() const { return root_; }
    const std::string& keyringService() const;

private:
    ScriptedRun(std::filesystem::path root, std::shared_ptr<base::SecretServiceCredentialStore> store);

    std::filesystem::path root_;
    std::shared_ptr<base::SecretServiceCredentialStore> store_;
    std::shared_ptr<base::CredentialStore> kept_; // the app's store before the run
};
