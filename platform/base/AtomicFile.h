#pragma once

#include <filesystem>
#include <string_view>

namespace base {

// Replaces a file's content atomically: the bytes go to a new file beside it,
// are flushed to disk and then renamed over the old one, so a reader (or a
// crash) meets the old content or the new, never a part.
class AtomicFile {
public:
    static bool write(const std::filesystem::path& path, std::string_view bytes);
};

} // namespace base
