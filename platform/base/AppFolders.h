#pragma once

#include <filesystem>

namespace base {

// The app's folders, all under one app root: Documents, Library,
// Library/Caches and tmp. The root is the one set with setRoot, else
// $QV_APP_ROOT when set (tests, the simulator), else
// $XDG_DATA_HOME/lending-client (~/.local/share/...).
// Each getter creates its folder when missing.
class AppFolders {
public:
    static std::filesystem::path root();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path tmp();

    // Points the app at another root (a test's, a scripted run's own); an
    // empty path restores the default.
    static void setRoot(const std::filesystem::path& root);
};

// Read-only resources of the app (string tables, settings, certificates,
// web pages): $QV_RESOURCES when set, else the source tree's resources/.
class Resources {
public:
    static std::filesystem::path directory();
    static std::filesystem::path path(const std::filesystem::path& relative);
};

} // namespace base
