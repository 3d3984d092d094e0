#include "app/desktop/SchemeHandlers.h"

#include "app/desktop/KeyFile.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

namespace desktop {
namespace {

// Association files are a few kilobytes (a desktop with every application
// installed stays well under a megabyte); anything larger is no such file.
constexpr off_t kMostAssociationBytes = 4 << 20;

// The whole file, when it is a regular file of at most the bound. The file
// is opened without waiting (a named pipe or a device is refused, never
// read) and read no further than its size, should it grow meanwhile.
std::optional<std::string> readAssociationFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMostAssociationBytes) {
        const auto size = static_cast<std::size_t>(info.st_size);
        std::string text(size + 1, '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got <= size) {
            text.resize(got);
            content = std::move(text);
        }
    }
    ::close(fd);
    return content;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// Whether the associations name an application for the MIME type, as the
// desktop reads them: the file is one its reader takes, and the type's list
// in a group that adds applications names one. The groups the desktop
// reads: "Default Applications" and "Added Associations" of mimeapps.list,
// "MIME Cache" of mimeinfo.cache ("Removed Associations" adds none).
bool namesHandler(std::string_view text, std::string_view mimeType) {
    const auto file = KeyFile::parse(text);
    if (!file) return false;
    for (const char* group : {"Default Applications", "Added Associations", "MIME Cache"}) {
        const auto applications = file->list(group, mimeType);
        if (applications && std::any_of(applications->begin(), applications->end(),
                                         [](const std::string& application) { return !isBlank(application); }))
            return true;
    }
    return false;
}

} // namespace

bool desktopHandlesScheme(const std::string& scheme) {
    if (scheme.empty()) return false;
    const std::string mimeType = "x-scheme-handler/" + QString::fromStdString(scheme).toLower().toStdString();
    QStringList files;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/mimeinfo.cache");
    for (const QString& file : files)
        if (const auto text = readAssociationFile(QFile::encodeName(file).toStdString()); text && namesHandler(*text, mimeType))
            return true;
    return false;
}

} // namespace desktop
