#include "platform/base/keychain/SecretServiceCredentialStore.h"

#include "platform/base/PlatformLog.h"

#include <fmt/format.h>
#include <libsecret/secret.h>

#include <cstring>
#include <system_error>

namespace base {
namespace {

const SecretSchema* schema() {
    static const SecretSchema genericPassword = {
        "lending-client.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &genericPassword;
}

// libsecret takes NUL-terminated texts; a key or secret with a NUL inside
// would be cut short, so it is refused.
bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Logs the failure (libsecret's messages never carry the secret) and frees it.
void report(std::string_view operation, GError* error) {
    PlatformLog::error(fmt::format("Credential store: cannot {} an item: the Secret Service is not available "
                                   "or refused ({}); nothing is kept in its place",
                                   operation, error && error->message ? error->message : "no reason given"));
    if (error) g_error_free(error);
}

} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service) : service_(std::move(service)) {}

void SecretServiceCredentialStore::connectInBackground() {
    std::lock_guard lock(connectionMutex_);
    if (connection_.valid()) return;
    try {
        connection_ = std::async(std::launch::async, [service = service_] {
                          // libsecret has no call that only connects: a lookup
                          // of an account that no item has (every key has a
                          // prefix) makes the bus connection and the service's
                          // session that the later calls share. A failure here
                          // is left to the first real call to report.
                          GError* error = nullptr;
                          gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service",
                                                                     service.c_str(), "account", "", nullptr);
                          if (found) secret_password_free(found);
                          if (error) g_error_free(error);
                      }).share();
    } catch (const std::system_error&) {
        // No thread to spare: the first call connects, as without this.
    }
}

void SecretServiceCredentialStore::awaitConnection() {
    std::shared_future<void> connection;
    {
        std::lock_guard lock(connectionMutex_);
        connection = connection_;
    }
    if (connection.valid()) connection.wait();
}

std::optional<std::string> SecretServiceCredentialStore::secret(std::string_view key) {
    if (hasNul(key)) return std::nullopt;
    awaitConnection();
    const std::string account(key);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service", service_.c_str(), "account",
                                               account.c_str(), nullptr);
    if (error) {
        if (found) secret_password_free(found);
        report("read", error);
        return std::nullopt;
    }
    if (!found) return std::nullopt;
    std::string value(found);
    secret_password_free(found); // wipes the copy libsecret made
    return value;
}

bool SecretServiceCredentialStore::setSecret(std::string_view key, std::string_view secret) {
    if (hasNul(key) || hasNul(secret)) {
        PlatformLog::error("Credential store: refused a key or secret with a NUL character");
        return false;
    }
    awaitConnection();
    const std::string account(key);
    const std::string label = fmt::format("{}: {}", service_, account);
    std::string value(secret);
    GError* error = nullptr;
    const gboolean stored =
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                   "service", service_.c_str(), "account", account.c_str(), nullptr);
    explicit_bzero(value.data(), value.size());
    if (!stored || error) {
        report("store", error);
        return false;
    }
    return true;
}

bool SecretServiceCredentialStore::removeSecret(std::string_view key) {
    if (hasNul(key)) return false;
    return clear(std::string(key));
}

bool SecretServiceCredentialStore::removeAll() { return clear(std::nullopt); }

bool SecretServiceCredentialStore::clear(const std::optional<std::string>& account) {
    awaitConnection();
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service_.c_str()));
    if (account) g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account->c_str()));
    GError* error = nullptr;
    // FALSE without an error: nothing was deleted, either because there was
    // no such item or because the keyring that holds it is locked (the
    // clear passes over locked items without a word).
    secret_password_clearv_sync(schema(), attributes, nullptr, &error);
    // Whatever is still listed, locked items included, was not deleted.
    GList* left = error ? nullptr : secret_password_searchv_sync(schema(), attributes, SECRET_SEARCH_ALL, nullptr, &error);
    const bool stays = left != nullptr;
    g_list_free_full(left, g_object_unref);
    g_hash_table_unref(attributes);
    if (error) {
        report("delete", error);
        return false;
    }
    if (stays) {
        PlatformLog::error("Credential store: cannot delete an item: the keyring that holds it is locked; the item "
                           "stays until the keyring is unlocked and it is deleted again");
        return false;
    }
    return true;
}

bool SecretServiceCredentialStore::isAvailable() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        if (error) g_error_free(error);
        return false;
    }
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    const bool usable = collection && !error && !secret_collection_get_locked(collection);
    if (collection) g_object_unref(collection);
    if (error) g_error_free(error);
    g_object_unref(service);
    return usable;
}

} // namespace base
