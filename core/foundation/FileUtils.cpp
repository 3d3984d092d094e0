/*
 * Each getter turns the matching app folder's path into its text form, with no check that the
 * folder exists.
 */
#include "core/foundation/FileUtils.h"

#include "platform/base/AppFolders.h"

std::string FileUtils::getHomeDirectory() { return base::AppFolders::root().string(); }
std::string FileUtils::getDocumentDirectory() { return base::AppFolders::documents().string(); }
std::string FileUtils::getLibraryDirectory() { return base::AppFolders::library().string(); }
std::string FileUtils::getCacheDirectory() { return base::AppFolders::caches().string(); }
std::string FileUtils::getTempDirectory() { return base::AppFolders::tmp().string(); }
