/*
 * Writes the bytes to a uniquely named temporary file beside the target, flushes it to disk and
 * renames it over the target. On any failure the temporary file is removed and false is returned.
 */
#include "platform/base/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace base {

bool AtomicFile::write(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename()) return false;
    // mkstemp replaces the six X's, so "data.json.XXXXXX" becomes a unique name in the same folder
    // and the rename stays within one filesystem.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    // Short writes loop on the remaining bytes and EINTR retries; a zero return or any other error
    // stops the loop.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    // The file stays private to the user (mkstemp's mode 0600): app data.
    ok = ok && ::fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is always released.
    ok = (::close(fd) == 0) && ok;
    // rename replaces an existing target in one step.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace base
