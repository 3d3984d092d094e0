#include "app/desktop/UrlBrowser.h"

#include "app/desktop/SchemeHandlers.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace desktop::testing {
namespace {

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

// The desktop has a dialler when its MIME associations name an
// application for "x-scheme-handler/tel" (and not only to remove it).
TEST(UrlBrowser, TheDesktopHasADiallerWhenItsAssociationsNameOne) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "url-browser-schemes";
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
        {"none", "", false},
    };
    const char* const variables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const char* name : variables) {
        const char* value = std::getenv(name);
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        fs::remove_all(root);
        fs::create_directories(root / "config");
        fs::create_directories(root / "data/applications");
        fs::create_directories(root / "none");
        std::ofstream(root / c.where) << c.content;
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
        EXPECT_EQ(desktopHandlesScheme("tel"), c.handles);
    }
    for (const auto& [name, value] : kept) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    fs::remove_all(root);
}

} // namespace
} // namespace desktop::testing
