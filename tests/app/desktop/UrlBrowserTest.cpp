#include "app/desktop/UrlBrowser.h"

#include "app/desktop/SchemeHandlers.h"

#include "platform/ui/Application.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace desktop::testing {
namespace {

namespace fs = std::filesystem;

// What the screens ask the application to open ("立即更新" of the version
// offer, the share panel's browser, the hotline's "呼叫") reaches the
// desktop's opener when it is a web address, or a telephone number while
// the desktop has a dialler; nothing else does.
TEST(UrlBrowser, TheApplicationOpensWebAddressesAndNumbersOnTheDesktop) {
    std::vector<std::string> opened;
    bool dialler = true;
    std::vector<std::string> schemesAsked;
    UrlBrowser::install(
        [&](const std::string& url) {
            opened.push_back(url);
            return true;
        },
        [&](const std::string& scheme) {
            schemesAsked.push_back(scheme);
            return dialler;
        });
    struct Case {
        const char* url;
        bool dialler;
        bool opens;
    } const cases[] = {
        {"https://127.0.0.1:8443/static/download/index.html", false, true},
        {"http://www.example.com/invite.html?code=DEMO10001", false, true},
        {"HTTPS://EXAMPLE.COM/", false, true},
        {"tel:4008206688", true, true},
        {"tel:+864008206688", true, true},
        {"tel:4008206688", false, false}, // no dialler on this desktop
        {"tel:400-820-6688", true, false},
        {"tel:4008206688?call=now", true, false},
        {"tel:", true, false},
        {"itms-apps://itunes.apple.com/app/id1", true, false},
        {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", true, false},
        {"https://", true, false},
        // User info before the host: the address shows one site and opens another.
        {"https://example.com@evil.example/", true, false},
        {"https://user:pass@example.com/", true, false},
        {"https://@example.com/", true, false},
        {"http://example.com/login?next=a@b.example", true, true}, // an "@" past the host is no user info
        // The number as it leaves: nothing percent-encoded, and of a bounded length.
        {"tel:%34008206688", true, false},
        {"tel:%2B864008206688", true, false},
        {"TEL:4008206688", true, true},
        {"tel:12345678901234567890", true, true},
        {"tel:123456789012345678901", true, false},
        {"tel:+12345678901234567890", true, true},
        {"not an address", true, false},
        {"", true, false},
    };
    auto& application = ui::Application::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        dialler = c.dialler;
        const auto before = opened.size();
        EXPECT_EQ(application.canOpenURL(c.url), c.opens);
        EXPECT_EQ(application.openURL(c.url), c.opens);
        ASSERT_EQ(opened.size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(opened.back(), c.url);
        }
    }
    for (const std::string& scheme : schemesAsked) EXPECT_EQ(scheme, "tel");

    // An opener that cannot be started: the open fails.
    UrlBrowser::install([](const std::string&) { return false; }, [](const std::string&) { return true; });
    EXPECT_FALSE(application.openURL("https://example.com/"));
    EXPECT_FALSE(application.openURL("tel:4008206688"));
    application.setUrlOpener(nullptr);
}

// The desktop's association files under a folder of the test's own: the
// XDG variables point there while a test runs.
class AssociationFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* value = std::getenv(name);
            kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
        clear();
    }
    void TearDown() override {
        for (const auto& [name, value] : kept) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    void clear() {
        fs::remove_all(root);
        for (const char* folder : {"config", "data/applications", "none"}) fs::create_directories(root / folder);
    }

    const fs::path root = tests::scratchFolder() / "url-browser-schemes";
    const fs::path userList = root / "config/mimeapps.list";
    const fs::path cache = root / "data/applications/mimeinfo.cache";
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

// The desktop has a dialler when its MIME associations name an
// application for "x-scheme-handler/tel" (and not only to remove it).
TEST_F(AssociationFiles, TheDesktopHasADiallerWhenItsAssociationsNameOne) {
    struct Case {
        const char* where;
        const char* content;
        bool handles;
    } const cases[] = {
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=dialler.desktop\n", true},
        {"data/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/tel=a.desktop;b.desktop;\n", true},
        {"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/tel=dialler.desktop\n", false},
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=\n", false},
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=browser.desktop\n", false},
        // Blanks around "=" are part of the format, comments are not entries.
        {"config/mimeapps.list", "[Added Associations]\nx-scheme-handler/tel = dialler.desktop\n", true},
        {"config/mimeapps.list", "[Default Applications]\n  x-scheme-handler/tel\t=\t dialler.desktop;\r\n", true},
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel = ; ;\n", false},
        {"config/mimeapps.list", "[Default Applications]\n# x-scheme-handler/tel=dialler.desktop\n", false},
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/telnet=telnet.desktop\n", false},
        {"none", "", false},
        // Files the desktop's reader refuses, and groups it does not read
        // for associations, name nothing.
        {"config/mimeapps.list", "[Default Applications]\nnot an entry\nx-scheme-handler/tel=dialler.desktop\n", false},
        {"config/mimeapps.list", "[Default Applications] and more\nx-scheme-handler/tel=dialler.desktop\n", false},
        {"config/mimeapps.list", "[Default [Applications]\nx-scheme-handler/tel=dialler.desktop\n", false},
        {"data/applications/mimeinfo.cache", "x-scheme-handler/tel=dialler.desktop\n[MIME Cache]\n", false},
        {"config/mimeapps.list", "[Other Applications]\nx-scheme-handler/tel=dialler.desktop\n", false},
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=dialler.desktop\\x\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        clear();
        std::ofstream(root / c.where) << c.content;
        EXPECT_EQ(desktopHandlesScheme("tel"), c.handles);
    }
}

// An association file that is no regular file, or too large for one, is
// passed over without waiting on it or reading it through: a named pipe
// nobody writes, a file of one endless line naming a dialler at its end.
// The files after it are still read.
TEST_F(AssociationFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    const std::string dialler = "[Default Applications]\nx-scheme-handler/tel=dialler.desktop\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool cacheNamesOne; // mimeinfo.cache, read after the list, names a dialler
    } const cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(userList.c_str(), 0600), 0); }, true},
        {"a 64 MB line",
         [&] {
             std::ofstream(userList) << "[Default Applications]\n# ";
             fs::resize_file(userList, std::uintmax_t(64) << 20);
             std::ofstream(userList, std::ios::app) << "\n" << dialler;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.make();
        if (c.cacheNamesOne) std::ofstream(cache) << dialler;
        auto answer = std::async(std::launch::async, [] { return desktopHandlesScheme("tel"); });
        // A bound only a reader waiting on the pipe reaches; then the pipe is
        // given a writer that leaves, so the reader gets its end.
        if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the association files are still being read";
            if (const int fd = ::open(userList.c_str(), O_RDWR | O_NONBLOCK); fd >= 0) ::close(fd);
        }
        EXPECT_EQ(answer.get(), c.cacheNamesOne);
    }
}

} // namespace
} // namespace desktop::testing
