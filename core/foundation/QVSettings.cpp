/*
 * Implements the settings over two stores: flags, numbers and names in the standard user defaults,
 * and the lock code and login password in the shared credential store. currentUserKey builds each
 * per-user key from the phone number read at the time of the call, so saving another phone
 * switches every per-user entry at once. The background moment lives only in an atomic tick count
 * on the main run loop's real-time clock.
 */
#include "core/foundation/QVSettings.h"

#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/keychain/CredentialStore.h"

#include <atomic>
#include <chrono>
#include <limits>

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kUserPhonenumber = "key_user_phonenumber";
constexpr std::string_view kLastLoginUsername = "key_last_login_username";
constexpr std::string_view kNoticeId = "key_notice_id";
constexpr std::string_view kLockStatusPrefix = "STATUS_";
constexpr std::string_view kLockCodePrefix = "LOCK_";
constexpr std::string_view kPasswordPrefix = "PASSWORD_";
constexpr std::string_view kEyePrefix = "EYE_";
constexpr std::string_view kUserNamePrefix = "USERNAME_";
constexpr std::string_view kTriesPrefix = "TRIES_";

// Ticks of the main queue's real-time clock (sleep included) at the last
// handleEnterBackground; kNoTime when none was noted in this process.
using Ticks = base::Duration::rep;
constexpr Ticks kNoTime = std::numeric_limits<Ticks>::min();
std::atomic<Ticks> backgroundTicks{kNoTime};

base::UserDefaults& defaults() { return base::UserDefaults::standardUserDefaults(); }

// The key of a per-user entry for the current phone number.
std::string currentUserKey(std::string_view prefix) {
    const auto phone = QVSettings::getUserPhonenumber();
    std::string key(prefix);
    key += phone ? *phone : "(null)";
    return key;
}

// The length of a text as the platform counts it, in UTF-16 code units.
std::size_t textLength(std::string_view text) {
    // For "ab" followed by a four-byte emoji, a and b give 1 each, the F0 lead byte gives 2 and
    // its three continuation bytes give nothing. The total is 4, so the code counts as legal
    // although only three characters are visible.
    std::size_t units = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) == 0x80) continue; // continuation byte
        units += byte >= 0xF0 ? 2 : 1;       // four-byte sequences are surrogate pairs
    }
    return units;
}

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

} // namespace

void QVSettings::handleEnterBackground() {
    backgroundTicks = base::RunLoop::main().clock().realTime().count();
}

bool QVSettings::isEnterBackgroundTimein() {
    const Ticks noted = backgroundTicks;
    if (noted == kNoTime) return false;
    // For example, a time noted at 1000 s and read at 1299 s gives 299 s, which is still in time.
    // Read at 1300 s, the elapsed time equals kLockDelay and counts as expired, because the bound
    // is strict.
    const auto elapsed = base::RunLoop::main().clock().realTime() - base::Duration(noted);
    return elapsed >= base::Duration::zero() && elapsed < QVSettings::kLockDelay;
}

bool QVSettings::shouldShowPatternLockView() {
    if (isEnterBackgroundTimein()) return false;
    // A pattern kept under no user unlocks nobody.
    if (isEmpty(getUserPhonenumber())) return false;
    return isPatternLockOpened() && hasLockPassword();
}

bool QVSettings::shouldShowPatternLockSettingView() { return isPatternLockOpened() && !hasLockPassword(); }

void QVSettings::switchPatternLock(bool opened) { defaults().setBool(currentUserKey(kLockStatusPrefix), opened); }

bool QVSettings::isPatternLockOpened() {
    // With no stored flag the lock counts as on. A user without a pattern is then sent to
    // shouldShowPatternLockSettingView's setting screen.
    return defaults().boolean(currentUserKey(kLockStatusPrefix)).value_or(true);
}

bool QVSettings::isLockPasswordLegal(const std::optional<std::string>& code) { return code && textLength(*code) > 3; }

bool QVSettings::isLockPasswordCorrect(const std::optional<std::string>& code) {
    // Short codes are rejected before the credential store is read. The empty code stored by
    // clearLockPassword therefore never matches, not even an empty input.
    if (!code || textLength(*code) < 4) return false;
    const auto stored = getLockPassword();
    return stored && *stored == *code;
}

bool QVSettings::hasLockPassword() {
    const auto stored = getLockPassword();
    return stored && textLength(*stored) > 3;
}

void QVSettings::saveLockPassword(std::string_view code) {
    base::CredentialStore::shared()->setSecret(currentUserKey(kLockCodePrefix), code);
}

std::optional<std::string> QVSettings::getLockPassword() {
    return base::CredentialStore::shared()->secret(currentUserKey(kLockCodePrefix));
}

void QVSettings::removeLockPassword() {
    base::CredentialStore::shared()->removeSecret(currentUserKey(kLockCodePrefix));
}

void QVSettings::clearLockPassword() {
    // Storing the empty code, rather than removing it, leaves an entry that hasLockPassword still
    // reads as no pattern.
    saveLockPassword("");
    // The code is emptied under the old phone's key first, because after this line every per-user
    // key uses the empty phone. This call also saves the old phone as the last login name, which
    // the next line removes again.
    saveUserPhonenumber(std::string());
    saveLastLoginName(std::nullopt);
}

void QVSettings::saveUserPhonenumber(const std::optional<std::string>& phone) {
    // An empty or missing phone keeps the outgoing phone as the last login name, while a non-empty
    // phone records itself.
    saveLastLoginName(isEmpty(phone) ? getUserPhonenumber() : phone);
    if (phone)
        defaults().setString(kUserPhonenumber, *phone);
    else
        defaults().remove(kUserPhonenumber);
}

std::optional<std::string> QVSettings::getUserPhonenumber() { return defaults().string(kUserPhonenumber); }

void QVSettings::saveUserPassword(std::string_view password) {
    base::CredentialStore::shared()->setSecret(currentUserKey(kPasswordPrefix), password);
}

std::optional<std::string> QVSettings::getUserPassword() {
    return base::CredentialStore::shared()->secret(currentUserKey(kPasswordPrefix));
}

void QVSettings::savePhonenumberByUserName(const std::optional<std::string>& userName) {
    if (isEmpty(userName)) return;
    const std::string key = std::string(kUserNamePrefix) + *userName;
    // Because of these early returns, the first mapping written for a name stays, even if that
    // name later logs in with another phone.
    if (defaults().contains(key)) return;
    const auto phone = getUserPhonenumber();
    if (isEmpty(phone)) return;
    defaults().setString(key, *phone);
}

std::optional<std::string> QVSettings::getPhonenumberByUserName(const std::optional<std::string>& userName) {
    if (isEmpty(userName)) return std::nullopt;
    return defaults().string(std::string(kUserNamePrefix) + *userName);
}

void QVSettings::saveLastLoginName(const std::optional<std::string>& name) {
    if (name)
        defaults().setString(kLastLoginUsername, *name);
    else
        defaults().remove(kLastLoginUsername);
}

std::optional<std::string> QVSettings::getLastLoginName() { return defaults().string(kLastLoginUsername); }

std::int64_t QVSettings::getLockTriesLeft() {
    const auto stored = defaults().integer(currentUserKey(kTriesPrefix));
    // Stored values out of range, such as -1 or 9, read as the full kLockTries (5) instead of
    // being clamped.
    if (!stored || *stored < 0 || *stored > kLockTries) return kLockTries;
    return *stored;
}

void QVSettings::saveLockTriesLeft(std::int64_t tries) {
    // At 5 or more the entry is removed so that the default applies; a value below 0 is stored as
    // 0.
    if (tries >= kLockTries)
        defaults().remove(currentUserKey(kTriesPrefix));
    else
        defaults().setInteger(currentUserKey(kTriesPrefix), tries < 0 ? 0 : tries);
}

void QVSettings::saveNoticeId(std::int32_t noticeId) { defaults().setInteger(kNoticeId, noticeId); }

std::int32_t QVSettings::getNoticeId() {
    const auto stored = defaults().integer(kNoticeId).value_or(0);
    if (stored < std::numeric_limits<std::int32_t>::min() || stored > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(stored);
}

void QVSettings::saveAccountEyeStatus(bool shown) { defaults().setBool(currentUserKey(kEyePrefix), shown); }

bool QVSettings::getAccountEyeStatus() { return defaults().boolean(currentUserKey(kEyePrefix)).value_or(false); }

void QVSettings::resetForTesting() { backgroundTicks = kNoTime; }
