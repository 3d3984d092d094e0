#include "BrowserTestSupport.h"

#include "app/desktop/AppWebPages.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "platform/ui/WebView.h"
#include "tests/support/sim/SimHarness.h"

#include <memory>
#include <string>

namespace desktop::testing {
namespace {

// The app's web pages in a window, over the simulator's plain HTTP site.
class BrowserSessionTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        open();
        showAppWebPages(desktop.get());
    }
    void TearDown() override {
        endAppWebPages();
        pages.clear();
        DesktopWindowTest::TearDown();
    }

    // A page of the site in a new web view, as a screen opens it.
    BrowserEngine& openPage() {
        auto web = std::make_shared<ui::WebView>(ui::Rect{20, 100, 300, 400});
        window->addSubview(web);
        pages.push_back(web);
        web->loadRequest({"http://127.0.0.1:" + std::to_string(site->port()) + "/static/agreement/sytk.html"});
        EXPECT_TRUE(pumpUntil([&] { return !web->isLoading(); }));
        return *BrowserEngine::of(*web);
    }
    // What the page keeps of whoever used the site before.
    static std::string kept(BrowserEngine& page) {
        return pageValue(page, "(localStorage.getItem('who') || '-') + '|' + (sessionStorage.getItem('who') || '-') + "
                               "'|' + document.cookie")
            .toString()
            .toStdString();
    }

    sim::SimHarness site;
    std::vector<std::shared_ptr<ui::WebView>> pages;
};

// The first user's page leaves a cookie and storage; the next page, within
// the session, finds them, and after the logout notice it finds nothing.
TEST_F(BrowserSessionTest, NothingOfAUserOutlivesHisSession) {
    BrowserEngine& first = openPage();
    pageValue(first, "localStorage.setItem('who', 'first'); sessionStorage.setItem('who', 'first');"
                     "document.cookie = 'who=first; max-age=3600; path=/'; 1");
    EXPECT_EQ(kept(first), "first|first|who=first");
    EXPECT_EQ(kept(openPage()), "first|-|who=first") << "the same session";

    QVNotificationHelper::notify(QVNotificationName::user_logout, nullptr);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(kept(openPage()), "-|-|");
}

// A page loading when the session ends still ends, and the web view, alive
// across the end, shows the next page with nothing of the user before.
TEST_F(BrowserSessionTest, APageLoadingAtLogoutEndsAndItsViewForgetsTheUser) {
    const std::string address = "http://127.0.0.1:" + std::to_string(site->port()) + "/static/agreement/sytk.html";
    BrowserEngine& first = openPage();
    pageValue(first, "localStorage.setItem('who', 'first'); sessionStorage.setItem('who', 'first'); 1");
    const auto& web = pages.back();
    site->setFault("static/agreement/sytk.html", sim::Fault::delayed(std::chrono::seconds(30)));
    const std::size_t asked = site->requests().size();
    web->loadRequest({address});
    ASSERT_TRUE(pumpUntil([&] { return site->requests().size() > asked; }));

    QVNotificationHelper::notify(QVNotificationName::user_logout, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return !web->isLoading(); }, 20000)) << "the load ended";
    site->clearFaults();

    web->loadRequest({address});
    ASSERT_TRUE(pumpUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(kept(*BrowserEngine::of(*web)), "-|-|");
}

} // namespace
} // namespace desktop::testing
