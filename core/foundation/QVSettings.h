#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The app's small persistent store of per-user and per-device settings.
//
// Per-user entries are keyed by the current phone number (the value of
// "key_user_phonenumber"): "STATUS_<phone>" (pattern lock on, default on) and
// "EYE_<phone>" (balance eye, default off) in the user defaults;
// "LOCK_<phone>" (the pattern code) and "PASSWORD_<phone>" (the login
// password in its cipher form) in the credential store, never in the user
// defaults. With no current phone the phone part is "(null)"; with the empty
// phone the key ends at the underscore ("LOCK_").
//
// A user name's phone number lives under "USERNAME_<user name>", a namespace
// of its own, so no user name can read or replace another setting.
//
// The time the app last went to the background is kept in memory only, on
// the main queue's real-time clock: a sleep of the machine counts, a moved
// calendar does not. Class operations only; main thread.
class QVSettings {
public:
    QVSettings() = delete;

    // Lock state and background time.
    static constexpr std::chrono::seconds kLockDelay{300};
    static void handleEnterBackground();
    // Less than 300 s of real time since handleEnterBackground. No
    // time noted (a cold start) or a negative interval counts as expired.
    static bool isEnterBackgroundTimein();
    // At least 300 s in the background (or a cold start), a current phone
    // number, the lock on and a pattern stored under that phone number.
    static bool shouldShowPatternLockView();
    static bool shouldShowPatternLockSettingView();
    static void switchPatternLock(bool opened);
    static bool isPatternLockOpened();
    static bool isLockPasswordLegal(const std::optional<std::string>& code);
    static bool isLockPasswordCorrect(const std::optional<std::string>& code);
    static bool hasLockPassword();
    static void saveLockPassword(std::string_view code);
    static std::optional<std::string> getLockPassword();
    static void removeLockPassword();
    // After a forgotten pattern or the last failed unlock: the current user's
    // pattern becomes empty, the current phone the empty text, and the name
    // to prefill is removed; the lock switch stays as it is.
    static void clearLockPassword();
    // The wrong drawings the current user has left before the lock logs him
    // out ("TRIES_<phone>" in the user defaults; kLockTries when none is
    // stored), so that a restart does not give a fresh set. Saving kLockTries
    // removes the entry.
    static constexpr std::int64_t kLockTries = 5;
    static std::int64_t getLockTriesLeft();
    static void saveLockTriesLeft(std::int64_t tries);

    // Account identity.
    // Keeps the outgoing phone (or `phone` itself when given) as the last
    // login name, then stores `phone`; nothing removes the entry.
    static void saveUserPhonenumber(const std::optional<std::string>& phone);
    static std::optional<std::string> getUserPhonenumber();
    static void saveUserPassword(std::string_view password);
    static std::optional<std::string> getUserPassword();
    // Maps the user name to the current phone number, once: an existing
    // mapping is never replaced, and nothing is stored for a missing or empty
    // user name or when there is no current phone number.
    static void savePhonenumberByUserName(const std::optional<std::string>& userName);
    static std::optional<std::string> getPhonenumberByUserName(const std::optional<std::string>& userName);
    // Nothing removes the entry.
    static void saveLastLoginName(const std::optional<std::string>& name);
    static std::optional<std::string> getLastLoginName();

    // Screen flags.
    static void saveNoticeId(std::int32_t noticeId);
    static std::int32_t getNoticeId(); // 0 when none (or not a 32-bit id)
    static void saveAccountEyeStatus(bool shown);
    static bool getAccountEyeStatus();

    // Forgets the background time, as at a cold start (tests only).
    static void resetForTesting();
};
