#include "platform/base/keychain/CredentialStore.h"

#include "platform/base/AppFolders.h"
#include "platform/base/PlatformLog.h"
#include "platform/base/keychain/InMemoryCredentialStore.h"
#include "platform/base/keychain/SecretServiceCredentialStore.h"
#include "PrivateSecretService.h"

#include <libsecret/secret.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using base::CredentialStore;
using base::InMemoryCredentialStore;
using base::SecretServiceCredentialStore;

bool secretServiceRequired() {
    const char* required = std::getenv("QV_REQUIRE_SECRET_SERVICE");
    return required && std::string(required) == "1";
}

// A service name of this run only, so the test never touches the app's items.
std::string testService() { return "lending-client-test-" + std::to_string(::getpid()); }

TEST(CredentialStoreTest, TheAppStoreIsTheSecretServiceUnlessATestChoosesAnother) {
    auto memory = std::make_shared<InMemoryCredentialStore>();
    CredentialStore::setShared(memory);
    EXPECT_EQ(CredentialStore::shared(), memory);
    CredentialStore::setShared(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SecretServiceCredentialStore>(CredentialStore::shared()), nullptr);
}

TEST(CredentialStoreTest, TheInMemoryStoreFailsClosedWhenPlayingAnUnreachableStore) {
    InMemoryCredentialStore store;
    ASSERT_TRUE(store.setSecret("PASSWORD_13800138000", "cipher"));
    store.setAvailable(false);
    EXPECT_EQ(store.secret("PASSWORD_13800138000"), std::nullopt);
    EXPECT_FALSE(store.setSecret("PASSWORD_13800138000", "other"));
    EXPECT_FALSE(store.removeSecret("PASSWORD_13800138000"));
    store.setAvailable(true);
    EXPECT_EQ(store.secret("PASSWORD_13800138000"), "cipher");
}

// Runs for real under scripts/test (dbus-run-session -- scripts/with-keyring).
TEST(SecretServiceCredentialStoreTest, WritesReadsBackOverwritesAndDeletesItems) {
    if (!SecretServiceCredentialStore::isAvailable()) {
        if (secretServiceRequired()) FAIL() << "QV_REQUIRE_SECRET_SERVICE=1 but no unlocked Secret Service answers";
        GTEST_SKIP() << "No unlocked Secret Service on the session bus; run the tests as "
                        "`dbus-run-session -- scripts/with-keyring ctest` to exercise the real credential store";
    }
    SecretServiceCredentialStore store(testService());
    SecretServiceCredentialStore otherService(testService() + "-other");
    const std::string key = "PASSWORD_13800138000";
    // The first calls wait for the connection that this starts.
    store.connectInBackground();

    EXPECT_EQ(store.secret(key), std::nullopt);
    ASSERT_TRUE(store.setSecret(key, "first cipher text=="));
    EXPECT_EQ(store.secret(key), "first cipher text==");
    ASSERT_TRUE(store.setSecret(key, "密码 second"));
    EXPECT_EQ(store.secret(key), "密码 second");
    ASSERT_TRUE(store.setSecret(key, "")); // an empty item is an item
    EXPECT_EQ(store.secret(key), "");

    // Items are per key and per service.
    EXPECT_EQ(store.secret("LOCK_13800138000"), std::nullopt);
    EXPECT_EQ(otherService.secret(key), std::nullopt);
    ASSERT_TRUE(otherService.setSecret(key, "other"));

    EXPECT_TRUE(store.removeSecret(key));
    EXPECT_EQ(store.secret(key), std::nullopt);
    EXPECT_TRUE(store.removeSecret(key)); // nothing left to delete is not a failure
    EXPECT_EQ(otherService.secret(key), "other");
    EXPECT_TRUE(otherService.removeSecret(key));

    // Every item of a service at once, and only of that service.
    ASSERT_TRUE(store.setSecret("LOCK_13800138000", "0125"));
    ASSERT_TRUE(store.setSecret(key, "cipher"));
    ASSERT_TRUE(otherService.setSecret(key, "other"));
    EXPECT_TRUE(store.removeAll());
    EXPECT_EQ(store.secret("LOCK_13800138000"), std::nullopt);
    EXPECT_EQ(store.secret(key), std::nullopt);
    EXPECT_EQ(otherService.secret(key), "other");
    EXPECT_TRUE(otherService.removeAll());
}

// Without a session bus, every call fails closed with a logged error (never
// the secret), and nothing lands in a file; also when the store first tried
// to connect in the background, as the app has it do at start-up (that
// failure is each call's to report). Runs in a fresh process (death test)
// so that no bus connection is cached.
int probeWithoutSessionBus(bool connectInBackground) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qv-no-bus", 1);
    std::vector<std::string> errors;
    base::PlatformLog::setSink(
        [&errors](base::PlatformLog::Level, std::string_view message) { errors.emplace_back(message); });
    SecretServiceCredentialStore store(testService());
    if (connectInBackground) store.connectInBackground();
    const bool closed = !SecretServiceCredentialStore::isAvailable() &&
                        !store.setSecret("PASSWORD_13800138000", "s3cret-cipher") &&
                        store.secret("PASSWORD_13800138000") == std::nullopt &&
                        !store.removeSecret("PASSWORD_13800138000");
    bool explained = errors.size() == 3;
    for (const auto& error : errors)
        explained = explained && error.find("Secret Service is not available") != std::string::npos &&
                    error.find("s3cret") == std::string::npos;
    bool noFile = true;
    for (const auto& entry : fs::recursive_directory_iterator(base::AppFolders::root())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        noFile = noFile && text.find("s3cret") == std::string::npos;
    }
    std::fprintf(stderr, "closed=%d explained=%d noFile=%d\n", closed, explained, noFile);
    return closed && explained && noFile ? 0 : 1;
}

TEST(SecretServiceCredentialStoreDeathTest, WithoutASecretServiceEveryCallFailsClosed) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const bool connectInBackground : {false, true}) {
        SCOPED_TRACE(connectInBackground ? "after connecting in the background" : "connecting on the first call");
        EXPECT_EXIT(::_exit(probeWithoutSessionBus(connectInBackground)), ::testing::ExitedWithCode(0),
                    "closed=1 explained=1 noFile=1");
    }
}

// A locked keyring keeps its items: removing one there fails, and says
// why, instead of answering that it is gone while the item stays. Runs in
// a fresh process on a keyring of its own, which it locks.
int probeLockedKeyring() {
    keychain::testing::PrivateSecretService service;
    if (!service.start()) return 2;
    std::vector<std::string> errors;
    base::PlatformLog::setSink(
        [&errors](base::PlatformLog::Level, std::string_view message) { errors.emplace_back(message); });
    SecretServiceCredentialStore store(testService());
    const std::string key = "LOCK_13800138000";
    if (!store.setSecret(key, "0125")) return 3;

    GError* error = nullptr;
    SecretService* secrets = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    SecretCollection* keyring = secrets ? secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                          SECRET_COLLECTION_NONE, nullptr, &error)
                                        : nullptr;
    GList* toLock = keyring ? g_list_append(nullptr, keyring) : nullptr;
    const bool locked = toLock && secret_service_lock_sync(secrets, toLock, nullptr, nullptr, &error) == 1;
    g_list_free(toLock);
    if (!locked) return 4;

    const bool removed = store.removeSecret(key);
    const std::string ours = testService();
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(ours.c_str()));
    g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(key.c_str()));
    GList* found = secret_service_search_sync(secrets, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
    const bool listed = g_list_length(found) == 1;
    g_list_free_full(found, g_object_unref);
    g_hash_table_unref(attributes);
    const bool explained = errors.size() == 1 && errors.front().find("locked") != std::string::npos;
    if (keyring) g_object_unref(keyring);
    if (secrets) g_object_unref(secrets);
    if (error) g_error_free(error);
    std::fprintf(stderr, "removed=%d listed=%d explained=%d\n", removed, listed, explained);
    return !removed && listed && explained ? 0 : 1;
}

TEST(SecretServiceCredentialStoreDeathTest, RemovingFromALockedKeyringFailsAndTheItemStays) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(::_exit(probeLockedKeyring()), ::testing::ExitedWithCode(0), "removed=0 listed=1 explained=1");
}

} // namespace
