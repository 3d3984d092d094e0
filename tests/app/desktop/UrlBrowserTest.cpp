#include "app/desktop/UrlBrowser.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop::testing {
namespace {

// What the screens ask the application to open ("立即更新" of the version
// offer, the share panel's browser) reaches the desktop's browser when it is
// a web address, and nothing else does.
TEST(UrlBrowser, TheApplicationOpensWebAddressesOnlyInTheBrowser) {
    std::vector<std::string> opened;
    UrlBrowser::install([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    } const cases[] = {
        {"https://127.0.0.1:8443/static/download/index.html", true},
        {"http://www.example.com/invite.html?code=DEMO10001", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"tel:4000000000", false},
        {"itms-apps://itunes.apple.com/app/id1", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"not an address", false},
        {"", false},
    };
    auto& application = ui::Application::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto before = opened.size();
        EXPECT_EQ(application.canOpenURL(c.url), c.opens);
        EXPECT_EQ(application.openURL(c.url), c.opens);
        ASSERT_EQ(opened.size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(opened.back(), c.url);
        }
    }

    // A browser that cannot be started: the open fails.
    UrlBrowser::install([](const std::string&) { return false; });
    EXPECT_FALSE(application.openURL("https://example.com/"));
    application.setUrlOpener(nullptr);
}

} // namespace
} // namespace desktop::testing
