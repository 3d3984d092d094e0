#pragma once

#include <string>

// The app's standard folders as path texts.
class FileUtils {
public:
    static std::string getHomeDirectory();
    static std::string getDocumentDirectory();
    static std::string getLibraryDirectory();
    static std::string getCacheDirectory();
    static std::string getTempDirectory();
};
