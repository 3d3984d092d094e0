/*
 * Tests QVSettings, the per-user settings layer over base::UserDefaults, a file on disk, and a
 * shared base::CredentialStore; it also tests PreferenceUtils. Per-user entries are stored under a
 * prefix plus the current phone. STATUS_, EYE_ and TRIES_ go to the defaults file, LOCK_ and
 * PASSWORD_ to the credential store, so changing the current phone switches which entries are
 * read. SetUp wipes the defaults file, installs a fresh in-memory store and a test clock, and
 * resets QVSettings' own state; the loops over cases call SetUp again so each case starts clean.
 * The lock decisions combine the switch, the stored pattern and the time noted on entering the
 * background.
 */
#include "core/foundation/PreferenceUtils.h"
#include "core/foundation/QVSettings.h"

#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/keychain/CredentialStore.h"
#include "platform/base/keychain/InMemoryCredentialStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Two distinct phones, used to tell one user's entries from another's.
const std::string P = "13800138000";
const std::string Q = "15900159000";

class QVSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Deleting the file alone would not do: the shared defaults object keeps what it loaded.
        // reload makes it forget the previous case's entries.
        std::filesystem::remove(defaults().path());
        defaults().reload();
        keychain = std::make_shared<base::InMemoryCredentialStore>();
        base::CredentialStore::setShared(keychain);
        // Clears QVSettings' in-memory state, including any noted background time. With nothing
        // noted, the lock decisions behave as on a cold start.
        QVSettings::resetForTesting();
        // Each call installs a new test clock. One test relies on this to get a clock that reads
        // earlier than one already advanced.
        clock = base::RunLoop::main().useTestClock();
    }
    void TearDown() override {
        // Detaches the in-memory store, so code running after this test cannot reach it.
        base::CredentialStore::setShared(nullptr);
        QVSettings::resetForTesting();
    }

    static base::UserDefaults& defaults() { return base::UserDefaults::standardUserDefaults(); }
    // Reads the raw file, so tests check what actually reached disk rather than what the defaults
    // cache holds.
    static std::string defaultsFile() {
        std::ifstream in(defaults().path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The current phone, stored without the side effect on the last login name.
    static void makeCurrent(const std::optional<std::string>& phone) {
        // nullopt removes the key entirely. The settings treat that differently from an empty
        // string: the per-user suffix becomes "(null)" instead of nothing.
        if (phone)
            defaults().setString("key_user_phonenumber", *phone);
        else
            defaults().remove("key_user_phonenumber");
    }

    std::shared_ptr<base::InMemoryCredentialStore> keychain;
    std::shared_ptr<base::TestClock> clock;
};

TEST_F(QVSettingsTest, LockDecisionsFollowTheCurrentPhonesSwitchAndPattern) {
    struct Case {
        const char* name;
        std::function<void(base::InMemoryCredentialStore&)> arrange;
        bool opened, hasPattern, showLock, showSetting;
    };
    // In every case below, showSetting equals opened and not hasPattern. showLock additionally
    // needs a non-empty current phone, so a pattern stored for no phone or the empty phone never
    // locks.
    const Case cases[] = {
        {"no phone stored", [](auto&) { makeCurrent(std::nullopt); }, true, false, false, true},
        {"no phone, a pattern under the (null) key: no lock for nobody",
         [](auto& store) {
             makeCurrent(std::nullopt);
             // With no current phone, per-user keys end in the literal "(null)". A pattern stored
             // there is found but shows no lock.
             store.setSecret("LOCK_(null)", "0124");
         },
         true, true, false, false},
        {"lock on by default and a pattern set",
         [](auto&) {
             makeCurrent(P);
             // The switch is never set in this case, so opened being true shows the lock is on by
             // default.
             QVSettings::saveLockPassword("0124");
         },
         true, true, true, false},
        {"a stored empty pattern counts as none",
         [](auto&) {
             makeCurrent(P);
             // An empty pattern is stored rather than removed, yet hasPattern reads false.
             QVSettings::saveLockPassword("");
         },
         true, false, false, true},
        {"a three-tile pattern counts as none",
         [](auto&) {
             makeCurrent(P);
             // Patterns shorter than four tiles don't count as set; the legality test below uses
             // the same four-character bound.
             QVSettings::saveLockPassword("012");
         },
         true, false, false, true},
        {"lock switched off",
         [](auto&) {
             makeCurrent(P);
             QVSettings::saveLockPassword("0124");
             QVSettings::switchPatternLock(false);
         },
         false, true, false, false},
        {"the pattern belongs to another phone",
         [](auto& store) {
             makeCurrent(P);
             // A pattern stored under Q's key is invisible while P is current.
             store.setSecret("LOCK_" + Q, "0124");
         },
         true, false, false, true},
        {"the empty phone keys end at the underscore; no lock for nobody",
         [](auto& store) {
             makeCurrent("");
             store.setSecret("LOCK_", "0124");
             // The switch for the empty phone is stored under "STATUS_" with nothing after it.
             defaults().setBool("STATUS_", true);
         },
         true, true, false, false},
        {"the pattern was removed",
         [](auto&) {
             makeCurrent(P);
             QVSettings::saveLockPassword("0124");
             // Removing the pattern brings back the setting view, because the switch is still on.
             QVSettings::removeLockPassword();
         },
         true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own SetUp ran only once, before the test body. Calling it here resets the
        // file, store, state and clock for each case.
        SetUp();
        c.arrange(*keychain);
        EXPECT_EQ(QVSettings::isPatternLockOpened(), c.opened);
        EXPECT_EQ(QVSettings::hasLockPassword(), c.hasPattern);
        EXPECT_EQ(QVSettings::shouldShowPatternLockView(), c.showLock); // a cold start
        EXPECT_EQ(QVSettings::shouldShowPatternLockSettingView(), c.showSetting);
    }
}

TEST_F(QVSettingsTest, PerUserKeysAreFormedWithTheCurrentPhoneNullOrEmpty) {
    struct Case {
        std::optional<std::string> phone;
        std::string suffix;
    };
    // Missing phone gives the suffix "(null)", an empty phone gives nothing after the underscore,
    // and any other phone gives itself.
    const Case cases[] = {{std::nullopt, "(null)"}, {"", ""}, {P, P}};
    for (const auto& c : cases) {
        SCOPED_TRACE("suffix " + c.suffix);
        SetUp();
        makeCurrent(c.phone);
        QVSettings::switchPatternLock(false);
        QVSettings::saveAccountEyeStatus(true);
        QVSettings::saveLockPassword("0124");
        QVSettings::saveUserPassword("cipher");
        EXPECT_EQ(defaults().boolean("STATUS_" + c.suffix), false);
        EXPECT_EQ(defaults().boolean("EYE_" + c.suffix), true);
        // Exactly two credential items exist, the pattern and the login password; the switch and
        // eye status go to the defaults file.
        const auto items = keychain->items();
        EXPECT_EQ(items.size(), 2u);
        EXPECT_EQ(items.count("LOCK_" + c.suffix), 1u);
        EXPECT_EQ(items.count("PASSWORD_" + c.suffix), 1u);
    }
}

TEST_F(QVSettingsTest, PatternCodesAreLegalAndCorrectFromFourCharacters) {
    struct Case {
        std::optional<std::string> code;
        std::optional<std::string> stored;
        bool legal, correct;
    };
    // In these cases, legal means at least four characters. Correct additionally needs an equal
    // stored pattern, so equal three-character codes are wrong and a missing stored pattern
    // matches nothing. Nine characters are still accepted.
    const Case cases[] = {
        {std::nullopt, "0125", false, false},
        {"", "", false, false},
        {"012", "0125", false, false},
        {"012", "012", false, false}, // equal to the stored code, but too short
        {"0125", "0125", true, true},
        {"0125", "01258", true, false},
        {"01258", "0125", true, false},
        {"0125", std::nullopt, true, false},
        {"012345678", "012345678", true, true},
    };
    // The current phone is set once. The cases run without SetUp, so each one first overwrites or
    // removes the stored pattern.
    makeCurrent(P);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("nil") + " against " + c.stored.value_or("nil"));
        if (c.stored)
            QVSettings::saveLockPassword(*c.stored);
        else
            QVSettings::removeLockPassword();
        EXPECT_EQ(QVSettings::isLockPasswordLegal(c.code), c.legal);
        EXPECT_EQ(QVSettings::isLockPasswordCorrect(c.code), c.correct);
    }
}

// away is awake time and asleep is suspended time. The limit counts both but ignores changes to
// the wall clock.
TEST_F(QVSettingsTest, TheLockReturnsAfterThreeHundredSecondsOfRealTimeAway) {
    struct Case {
        const char* name;
        bool noted;
        base::Duration away;
        bool timeIn;
        base::Duration asleep{}; // the machine suspended, after `away`
        base::Duration wallMoved{};
    };
    // Worked: 10 s awake plus 290 s suspended is 300 s, which is out of time; plus 289 s gives 299
    // s, which still counts. A day's jump of the calendar either way leaves 10 s in time and 300 s
    // out.
    const Case cases[] = {
        {"cold start", false, 0s, false},
        {"back at once", true, 0s, true},
        {"299 s", true, 299s, true},
        {"just under 300 s", true, 300s - 1ms, true},
        {"300 s", true, 300s, false},
        {"an hour", true, 1h, false},
        {"an hour asleep", true, 0s, false, 1h},
        {"10 s, then 290 s asleep", true, 10s, false, 290s},
        {"10 s, then 289 s asleep", true, 10s, true, 289s},
        {"10 s, the calendar a day back", true, 10s, true, 0s, -24h},
        {"10 s, the calendar a day on", true, 10s, true, 0s, 24h},
        {"300 s, the calendar a day back", true, 300s, false, 0s, -24h},
    };
    makeCurrent(P);
    QVSettings::saveLockPassword("0124");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's noted time, so a case with noted false behaves as a cold
        // start.
        QVSettings::resetForTesting();
        if (c.noted) QVSettings::handleEnterBackground();
        clock->advance(c.away);
        clock->suspend(c.asleep);
        // The wall time moves only after the noted moment. The outcome must not depend on it.
        clock->setWallTime(clock->wallNow() + c.wallMoved);
        EXPECT_EQ(QVSettings::isEnterBackgroundTimein(), c.timeIn);
        // With a pattern saved and the switch on by default, the lock shows exactly when the time
        // is out.
        EXPECT_EQ(QVSettings::shouldShowPatternLockView(), !c.timeIn);
    }
}

TEST_F(QVSettingsTest, ATimeBeforeTheNotedOneCountsAsExpired) {
    makeCurrent(P);
    QVSettings::saveLockPassword("0124");
    clock->advance(10s);
    QVSettings::handleEnterBackground();
    // The fresh clock starts behind the one advanced by 10 s, so now lies before the noted time.
    // That negative span is treated as expired and the lock shows.
    base::RunLoop::main().useTestClock(); // a clock that reads 10 s earlier
    EXPECT_FALSE(QVSettings::isEnterBackgroundTimein());
    EXPECT_TRUE(QVSettings::shouldShowPatternLockView());
}

// Traced from the cases: saving a non-empty phone makes it the last login name. Saving a missing
// or empty phone copies the outgoing phone there instead; with no outgoing phone the name becomes
// absent.
TEST_F(QVSettingsTest, SavingThePhoneKeepsTheOutgoingOneAsTheNameToPrefill) {
    struct Case {
        const char* name;
        std::optional<std::string> before, saved;
        std::optional<std::string> lastLoginName;
    };
    const Case cases[] = {
        {"logout", P, std::nullopt, P},
        {"logout with no current phone", std::nullopt, std::nullopt, std::nullopt},
        {"the empty phone", P, "", P},
        {"empty after empty", "", "", ""},
        {"a new phone", P, Q, Q},
        {"a first phone", std::nullopt, Q, Q},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Always overwritten, so the case expectations show that this prior name never survives
        // the save.
        QVSettings::saveLastLoginName("somebody else");
        makeCurrent(c.before);
        QVSettings::saveUserPhonenumber(c.saved);
        EXPECT_EQ(QVSettings::getLastLoginName(), c.lastLoginName);
        EXPECT_EQ(QVSettings::getUserPhonenumber(), c.saved);
        // Saving nullopt removes the key, while saving an empty string stores it.
        EXPECT_EQ(defaults().contains("key_user_phonenumber"), c.saved.has_value());
        EXPECT_EQ(defaults().string("key_last_login_username"), c.lastLoginName);
    }
}

TEST_F(QVSettingsTest, ClearingThePatternEmptiesItAndTheCurrentPhoneButKeepsTheSwitch) {
    QVSettings::saveUserPhonenumber(P);
    QVSettings::switchPatternLock(false);
    QVSettings::saveLockPassword("01258");
    QVSettings::saveUserPassword("cipher==");

    // Expected effect: the pattern entry stays but holds an empty string, the current phone
    // becomes empty and the last login name goes. The switch and the login password stay under P's
    // keys.
    QVSettings::clearLockPassword();

    EXPECT_EQ(keychain->items().at("LOCK_" + P), "");
    EXPECT_EQ(QVSettings::getUserPhonenumber(), "");
    EXPECT_EQ(QVSettings::getLastLoginName(), std::nullopt);
    EXPECT_EQ(defaults().boolean("STATUS_" + P), false);
    EXPECT_EQ(keychain->items().at("PASSWORD_" + P), "cipher==");

    // The same user logs in again: no pattern, lock as switched.
    QVSettings::saveUserPhonenumber(P);
    // The stored empty pattern counts as none, and the switch is still off from before the clear.
    EXPECT_FALSE(QVSettings::hasLockPassword());
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    QVSettings::switchPatternLock(true);
    // Once the switch is back on with no pattern, the setting view is offered.
    EXPECT_TRUE(QVSettings::shouldShowPatternLockSettingView());
}

TEST_F(QVSettingsTest, PerUserEntriesFollowTheCurrentPhoneAndSurviveARestart) {
    QVSettings::saveUserPhonenumber(P);
    QVSettings::switchPatternLock(false);
    QVSettings::saveAccountEyeStatus(true);
    QVSettings::saveUserPassword("cipher-of-P");
    QVSettings::saveLockPassword("0124");
    QVSettings::saveLockTriesLeft(2);

    QVSettings::saveUserPhonenumber(Q);
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
    EXPECT_FALSE(QVSettings::getAccountEyeStatus());
    // 5 is what a phone with no stored entry reads back.
    EXPECT_EQ(QVSettings::getLockTriesLeft(), 5);
    EXPECT_EQ(QVSettings::getUserPassword(), std::nullopt);
    EXPECT_EQ(QVSettings::getLockPassword(), std::nullopt);

    QVSettings::saveUserPhonenumber(P);
    // Re-reads the file, so the values below come from disk, not from the cache.
    defaults().reload(); // as after a restart
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_TRUE(QVSettings::getAccountEyeStatus());
    EXPECT_EQ(QVSettings::getUserPassword(), "cipher-of-P");
    EXPECT_EQ(QVSettings::getLockPassword(), "0124");
    EXPECT_EQ(QVSettings::getLockTriesLeft(), 2);
    // Saving the full count removes the TRIES_ entry rather than writing 5.
    QVSettings::saveLockTriesLeft(5);
    EXPECT_FALSE(defaults().contains("TRIES_" + P)) << "all tries left, nothing stored";

    EXPECT_EQ(defaults().boolean("STATUS_" + P), false);
    EXPECT_EQ(defaults().boolean("EYE_" + P), true);
    EXPECT_EQ(keychain->items().count("PASSWORD_" + P), 1u);
}

TEST_F(QVSettingsTest, AUserNameMapsToAPhoneOnceAndCannotReachOtherSettings) {
    QVSettings::saveUserPhonenumber(P);
    QVSettings::saveLastLoginName("last");
    QVSettings::saveNoticeId(7);
    QVSettings::switchPatternLock(false);
    PreferenceUtils::saveUserPhone("preference");
    // Snapshot of the file with every other setting in place; the checks after the loop confirm
    // those settings read back unchanged.
    const std::string before = defaultsFile();

    // Names that spell other settings keys read nothing and write only their own entry.
    const std::string names[] = {"key_user_phonenumber", "key_last_login_username", "key_notice_id",
                                 "STATUS_" + P, "UserPhone", "USERNAME_alice"};
    // For each name, nothing is mapped at first; after one save it maps to the current phone P.
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QVSettings::getPhonenumberByUserName(name), std::nullopt);
        QVSettings::savePhonenumberByUserName(name);
        EXPECT_EQ(QVSettings::getPhonenumberByUserName(name), P);
    }
    EXPECT_EQ(QVSettings::getUserPhonenumber(), P);
    EXPECT_EQ(QVSettings::getLastLoginName(), "last");
    EXPECT_EQ(QVSettings::getNoticeId(), 7);
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_EQ(PreferenceUtils::loadUserPhone(), "preference");
    // Mapping the name "USERNAME_alice" created no mapping for the name alice.
    EXPECT_EQ(QVSettings::getPhonenumberByUserName("alice"), std::nullopt);

    // An existing mapping is kept.
    QVSettings::saveUserPhonenumber(Q);
    // Q is now current, but the earlier mapping to P is kept: the first save for a name wins.
    QVSettings::savePhonenumberByUserName("key_notice_id");
    EXPECT_EQ(QVSettings::getPhonenumberByUserName("key_notice_id"), P);

    // Nothing is stored for a missing or empty name, or without a current phone.
    const std::string mapped = defaultsFile();
    QVSettings::savePhonenumberByUserName(std::nullopt);
    QVSettings::savePhonenumberByUserName("");
    // Byte-for-byte equality shows a missing or empty name wrote nothing at all.
    EXPECT_EQ(defaultsFile(), mapped);
    // Neither a missing nor an empty current phone creates a mapping.
    for (const auto& current : {std::optional<std::string>(), std::optional<std::string>("")}) {
        makeCurrent(current);
        QVSettings::savePhonenumberByUserName("bob");
        EXPECT_EQ(QVSettings::getPhonenumberByUserName("bob"), std::nullopt);
    }
    EXPECT_EQ(QVSettings::getPhonenumberByUserName(std::nullopt), std::nullopt);
}

TEST_F(QVSettingsTest, ScreenFlagsHaveTheirDefaultsAndKeepThirtyTwoBitIds) {
    QVSettings::saveUserPhonenumber(P);
    EXPECT_EQ(QVSettings::getNoticeId(), 0);
    EXPECT_FALSE(QVSettings::getAccountEyeStatus());
    // Both ends of the 32-bit range round-trip, through QVSettings and through the raw integer
    // stored under key_notice_id.
    for (const std::int32_t id : {std::numeric_limits<std::int32_t>::min(), -1, 0, 42,
                                  std::numeric_limits<std::int32_t>::max()}) {
        QVSettings::saveNoticeId(id);
        EXPECT_EQ(QVSettings::getNoticeId(), id);
        EXPECT_EQ(defaults().integer("key_notice_id"), id);
    }
    // 2^40 is 1099511627776, beyond any 32-bit value, and is expected to read back as 0.
    defaults().setInteger("key_notice_id", std::int64_t{1} << 40); // not a 32-bit id
    EXPECT_EQ(QVSettings::getNoticeId(), 0);
}

TEST_F(QVSettingsTest, SecretsNeverReachTheUserDefaultsFile) {
    QVSettings::saveUserPhonenumber(P);
    QVSettings::saveUserPassword("Q2xbwMCiOKR8aG==");
    QVSettings::saveLockPassword("0365847");
    QVSettings::switchPatternLock(true);
    QVSettings::saveAccountEyeStatus(true);
    // The clear and re-save exercise the paths that rewrite the pattern, so none of them may leak
    // it to the file.
    QVSettings::clearLockPassword();
    QVSettings::saveUserPhonenumber(P);
    QVSettings::saveLockPassword("0365847");

    const std::string file = defaultsFile();
    // The phone's presence shows the file was written, so the absence checks that follow are not
    // passing on an empty file.
    EXPECT_THAT(file, HasSubstr(P)); // the file is written...
    EXPECT_THAT(file, Not(HasSubstr("Q2xbwMCiOKR8aG==")));
    EXPECT_THAT(file, Not(HasSubstr("0365847")));
    EXPECT_THAT(file, Not(HasSubstr("LOCK_")));
    EXPECT_THAT(file, Not(HasSubstr("PASSWORD_")));
}

TEST_F(QVSettingsTest, AnUnreachableCredentialStoreFailsClosed) {
    QVSettings::saveUserPhonenumber(P);
    QVSettings::saveLockPassword("0124");
    QVSettings::saveUserPassword("cipher");
    // From here the store is unreachable. Reads return nothing, so no pattern is found, no code
    // matches and no lock shows.
    keychain->setAvailable(false);

    EXPECT_EQ(QVSettings::getUserPassword(), std::nullopt);
    EXPECT_FALSE(QVSettings::hasLockPassword());
    EXPECT_FALSE(QVSettings::isLockPasswordCorrect("0124"));
    EXPECT_FALSE(QVSettings::shouldShowPatternLockView());
    QVSettings::saveUserPassword("new cipher");
    // A failed credential write does not fall back to the defaults file.
    EXPECT_THAT(defaultsFile(), Not(HasSubstr("new cipher")));
}

// PreferenceUtils keeps a single optional string under "UserPhone", and saving nullopt removes the
// key.
TEST_F(QVSettingsTest, PreferenceUtilsKeepsOneTextUnderUserPhone) {
    EXPECT_EQ(PreferenceUtils::loadUserPhone(), std::nullopt);
    PreferenceUtils::saveUserPhone(P);
    EXPECT_EQ(PreferenceUtils::loadUserPhone(), P);
    EXPECT_EQ(defaults().string("UserPhone"), P);
    PreferenceUtils::saveUserPhone(std::nullopt);
    EXPECT_FALSE(defaults().contains("UserPhone"));
}

} // namespace
