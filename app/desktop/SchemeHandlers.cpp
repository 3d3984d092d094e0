#include "app/desktop/SchemeHandlers.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Whether the associations (the key-file format: "[group]" headers,
// "key = value" entries with blanks around "=" ignored, "#" comments) name
// an application for the MIME type in a group that adds one (not in
// "[Removed Associations]").
bool namesHandler(std::string_view text, std::string_view mimeType) {
    bool adding = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            adding = line != "[Removed Associations]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!adding || equals == std::string_view::npos || trimmed(line.substr(0, equals)) != mimeType) continue;
        for (std::string_view applications = line.substr(equals + 1); !applications.empty();) {
            const std::size_t semicolon = applications.find(';');
            if (!trimmed(applications.substr(0, semicolon)).empty()) return true;
            applications.remove_prefix(semicolon == std::string_view::npos ? applications.size() : semicolon + 1);
        }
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
