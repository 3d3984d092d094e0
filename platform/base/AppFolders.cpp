/*
 * Resolves the app's writable folders under one root, and its read-only resources folder. The root
 * comes from setRoot's override, else from environment variables, else from a path under HOME.
 * Every getter creates its folder on demand and returns the path whether or not creation worked.
 */
#include "platform/base/AppFolders.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace base {
namespace {

// Guards rootOverride, which setRoot may change while root() reads it.
std::mutex rootMutex;
std::filesystem::path rootOverride;

std::filesystem::path defaultRoot() {
    if (const char* env = std::getenv("QV_APP_ROOT"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "lending-client";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the root falls back to a folder under /tmp.
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/lending-client";
}

std::filesystem::path ensured(std::filesystem::path dir) {
    std::error_code ec;
    // Errors are ignored: the path is returned anyway, and a later file operation meets the
    // failure.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

} // namespace

std::filesystem::path AppFolders::root() {
    std::lock_guard lock(rootMutex);
    // An empty override, including one set with an empty path, means the default root.
    return ensured(rootOverride.empty() ? defaultRoot() : rootOverride);
}

// Each of these calls root() first, which also creates the root itself.
std::filesystem::path AppFolders::documents() { return ensured(root() / "Documents"); }
std::filesystem::path AppFolders::library() { return ensured(root() / "Library"); }
std::filesystem::path AppFolders::caches() { return ensured(root() / "Library" / "Caches"); }
std::filesystem::path AppFolders::tmp() { return ensured(root() / "tmp"); }

void AppFolders::setRoot(const std::filesystem::path& root) {
    std::lock_guard lock(rootMutex);
    rootOverride = root;
}

std::filesystem::path Resources::directory() {
    // An empty $QV_RESOURCES counts as unset.
    if (const char* env = std::getenv("QV_RESOURCES"); env && *env) return env;
    return QV_DEFAULT_RESOURCES_DIR;
}

std::filesystem::path Resources::path(const std::filesystem::path& relative) {
    return directory() / relative;
}

} // namespace base
