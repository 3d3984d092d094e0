/*
 * Keeps the store as one nlohmann JSON object guarded by mutex_, filled by load() and written
 * whole by persist() after each change. Every public getter and setter takes the lock, then calls
 * find(), set() or persist(), which all expect it held. persist() replaces the file through a
 * temporary in the same folder, and unsaved_ records a failed write, so the next setter or
 * remove() writes again even when its own change is a no-op. load() first clears leftover
 * temporaries and sets an unreadable file aside.
 */
#include "platform/base/UserDefaults.h"

#include "platform/base/AppFolders.h"
#include "platform/base/PlatformLog.h"
#include "platform/base/Utf16.h"

#include <fmt/format.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace base {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// A single write may store fewer bytes than asked; the loop keeps writing the rest and retries
// calls interrupted by a signal.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A bare file name has no parent, so "." is used, letting the directory scan and the folder fsync
// still work.
fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// For "user-defaults.json" this gives "user-defaults.json.tmp-", shared by persist() and
// removeStaleTemporaries().
std::string temporaryPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

} // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    // A function-local static, created on first use; its constructor reads the file then.
    static UserDefaults defaults(AppFolders::library() / "Preferences" / "user-defaults.json");
    return defaults;
}

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {
    // load() expects mutex_ held, so the constructor takes it even though no other thread can see
    // the object yet.
    std::lock_guard lock(mutex_);
    load();
}

const nlohmann::json* UserDefaults::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    // Numbers read as flags by comparing with zero, e.g. 2 is true and 0.0 is false.
    if (value->is_number_unsigned()) return value->get<std::uint64_t>() != 0;
    if (value->is_number_integer()) return value->get<std::int64_t>() != 0;
    if (value->is_number_float()) return value->get<double>() != 0.0;
    return std::nullopt;
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
    using Limits = std::numeric_limits<std::int64_t>;
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        // An unsigned value above INT64_MAX, e.g. 2^64 - 1, becomes INT64_MAX.
        return unsignedValue > static_cast<std::uint64_t>(Limits::max()) ? Limits::max()
                                                                           : static_cast<std::int64_t>(unsignedValue);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (std::isnan(d)) return std::nullopt;
        // 2^63 is exactly representable; anything at or beyond it saturates.
        if (d >= 9223372036854775808.0) return Limits::max();
        // Values at or below -2^63 give Limits::min(); -2^63 itself converts to that same value.
        if (d <= -9223372036854775808.0) return Limits::min();
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::number(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    // Integers are converted to double, so values above 2^53 may lose their low digits.
    if (value->is_number()) return value->get<double>();
    return std::nullopt;
}

bool UserDefaults::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

bool UserDefaults::setString(std::string_view key, std::string_view value) {
    if (!Utf16::isValidUtf8(value)) {
        PlatformLog::error("User defaults: refused a text that is not valid UTF-8");
        return false;
    }
    return set(key, nlohmann::json(std::string(value)));
}

bool UserDefaults::setBool(std::string_view key, bool value) { return set(key, nlohmann::json(value)); }

bool UserDefaults::setInteger(std::string_view key, std::int64_t value) { return set(key, nlohmann::json(value)); }

bool UserDefaults::setNumber(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        PlatformLog::error("User defaults: refused a number that is not finite");
        return false;
    }
    return set(key, nlohmann::json(value));
}

bool UserDefaults::set(std::string_view key, nlohmann::json value) {
    if (!Utf16::isValidUtf8(key)) {
        PlatformLog::error("User defaults: refused a key that is not valid UTF-8");
        return false;
    }
    std::lock_guard lock(mutex_);
    // operator[] creates a null slot for a new key; no setter passes null, so a new key always
    // differs and is written.
    auto& slot = values_[std::string(key)];
    // Only a change, or an earlier failed write still pending, goes to the disk.
    if (slot == value && !unsaved_) return true;
    slot = std::move(value);
    return persist();
}

bool UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    // A missing key changes nothing, but a pending failed write is still retried.
    if (it == values_.end()) return unsaved_ ? persist() : true;
    values_.erase(it);
    return persist();
}

void UserDefaults::reload() {
    std::lock_guard lock(mutex_);
    load();
}

void UserDefaults::load() {
    // Reset first, so every failure below leaves an empty store rather than the old values.
    values_ = nlohmann::json::object();
    unsaved_ = false;
    removeStaleTemporaries();

    std::error_code ec;
    // A missing file is a normal first run: empty store, no log. Only an error while checking is
    // logged.
    if (!fs::exists(file_, ec)) {
        if (ec) PlatformLog::error(fmt::format("User defaults: cannot look for {}: {}", file_.string(), ec.message()));
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The read happens before this check; a file that could not be opened simply reads as empty
    // text.
    if (!in.is_open() || in.bad()) {
        PlatformLog::error(fmt::format("User defaults: cannot read {}", file_.string()));
        setAside();
        return;
    }
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A parse error gives a discarded value; valid JSON that is not an object, such as an array,
    // is refused too.
    if (parsed.is_discarded() || !parsed.is_object()) {
        PlatformLog::error(fmt::format("User defaults: {} is not a JSON object", file_.string()));
        setAside();
        return;
    }
    values_ = std::move(parsed);
}

// Keeps an unreadable file for inspection instead of overwriting it with the
// next write.
void UserDefaults::setAside() const {
    // Whole seconds since the epoch, used only to make the aside name unique.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code ec;
    fs::path aside;
    // Tries ".corrupt-S", then ".corrupt-S-1", ".corrupt-S-2" and so on until a name is free; an
    // error from exists() also ends the search.
    for (int attempt = 0;; ++attempt) {
        aside = file_;
        aside += attempt == 0 ? fmt::format(".corrupt-{}", seconds) : fmt::format(".corrupt-{}-{}", seconds, attempt);
        if (!fs::exists(aside, ec)) break;
    }
    // On failure the unreadable file stays in place and the next successful persist() overwrites
    // it.
    fs::rename(file_, aside, ec);
    if (ec)
        PlatformLog::error(fmt::format("User defaults: cannot set {} aside: {}", file_.string(), ec.message()));
    else
        PlatformLog::error(fmt::format("User defaults: set the unreadable file aside as {}; starting empty",
                                       aside.string()));
}

// A temporary file left by a crash mid-write never became the store; it is
// only litter.
void UserDefaults::removeStaleTemporaries() const {
    // Any file in the store's folder starting with this prefix counts as stale, e.g.
    // "user-defaults.json.tmp-a1B2c3".
    const std::string prefix = temporaryPrefix(file_);
    std::error_code ec;
    // A missing or unreadable folder sets ec and the loop ends without removing anything.
    for (fs::directory_iterator it(folderOf(file_), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            // Removal errors are ignored; the next load tries again.
            fs::remove(it->path(), ignored);
        }
    }
}

bool UserDefaults::persist() const {
    // Every failure path goes through here: it deletes the named temporary, if any, logs the step
    // and errno text, and marks memory as ahead of the file. unsaved_ is mutable because persist()
    // is const.
    auto fail = [this](std::string_view step, int error, const std::string& temporary) {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        PlatformLog::error(fmt::format("User defaults: cannot save {} ({}: {}); the previous file is kept",
                                       file_.string(), step, errnoText(error)));
        unsaved_ = true;
        return false;
    };

    std::string text;
    try {
        // dump can throw, for example on a string that is not valid UTF-8; that is reported as a
        // failed serialise step with EINVAL.
        text = values_.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        return fail("serialise", EINVAL, {});
    }

    const fs::path folder = folderOf(file_);
    std::error_code ec;
    // An error here is not checked; mkostemp then fails and reports it.
    fs::create_directories(folder, ec);

    // mkostemp replaces the trailing XXXXXX in place, so temporary then holds the created file's
    // name. Keeping it in the store's own folder keeps the rename on one file system.
    std::string temporary = (folder / temporaryPrefix(file_)).string() + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) return fail("create", errno, {});
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at an empty or partial file.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        // Saved before close(), which can change errno.
        const int error = errno;
        ::close(fd);
        return fail("write", error, temporary);
    }
    if (::close(fd) != 0) return fail("close", errno, temporary);
    // rename replaces file_ in one step: readers see either the old or the new contents.
    if (::rename(temporary.c_str(), file_.c_str()) != 0) return fail("rename", errno, temporary);

    // The rename is durable only once the folder's entry is on disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here the temporary has become file_, so no name is passed for unlinking; unsaved_ still
    // makes the next change write again.
    if (folderFd < 0) return fail("open folder", errno, {});
    const bool synced = ::fsync(folderFd) == 0;
    // Read before close() can change it.
    const int error = errno;
    ::close(folderFd);
    if (!synced) return fail("sync folder", error, {});

    // Reached only when the file and its folder entry are both synced.
    unsaved_ = false;
    return true;
}

} // namespace base
