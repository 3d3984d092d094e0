#include "screens/invest/QVHomeController.h"
#include "screens/invest/QVHomeHeaderView.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/invest/QVRecommendCell.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/models/config/QVConfigModel.h"
#include "core/models/records/UpdateInfo.h"
#include "platform/base/Number.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVWebViewController.h"
#include "shell/views/QVScrollView.h"
#include "tests/support/LogCapture.h"
#include "tests/screens/invest/InvestScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

class HomeScreenTest : public InvestScreenTest {
protected:
    void SetUp() override {
        InvestScreenTest::SetUp();
        home = std::dynamic_pointer_cast<QVHomeController>(mainController()->viewControllers().at(0));
        ASSERT_TRUE(home);
        // The first two replies have come and been shown.
        ASSERT_TRUE(await([&] { return rows() == 5 && home->tableHeaderView()->bannerList().size() == 2; }));
        settle();
    }

    std::size_t rows() { return home->tableView()->numberOfRows(0); }
    std::size_t asked(const char* command) { return sim->requests(command).size(); }
    std::size_t askedRecommended() {
        std::size_t count = 0;
        for (const auto& request : sim->requests("searchInvestList"))
            if (request.params.value("isindex", Json()) == Json(0)) ++count;
        return count;
    }
    // Taps the banner shown at `index` of the carousel.
    void tapBanner(std::size_t index) {
        auto carousel = home->tableHeaderView()->scrollView();
        while (carousel->indexCurrent() != static_cast<std::int64_t>(index)) {
            carousel->cycleRun();
            advance(1);
        }
        ui::InputDriver::tap(*carousel);
        settle();
    }
    void postNetworkStatus(base::ObjectPtr status) {
        QVNotificationHelper::notify(QVNotificationName::network_status_changed, std::move(status));
    }

    std::shared_ptr<QVHomeController> home;
};

TEST_F(HomeScreenTest, FirstRequestsFillTheCarouselAndTheRecommendedRows) {
    EXPECT_EQ(asked("getBannerList"), 1u);
    EXPECT_EQ(askedRecommended(), 1u);
    EXPECT_EQ(home->tableHeaderView()->scrollView()->urlArray(),
              (std::vector<std::string>{sim->baseUrl() + "static/banner/1.png", sim->baseUrl() + "static/banner/2.png"}));
    auto first = std::dynamic_pointer_cast<QVRecommendCell>(home->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lbTitle()->text(), "安心盈 A001");
    EXPECT_DOUBLE_EQ(home->tableView()->rectForRow({0, 1}).size.height, QVRecommendCell::rowHeight);
    // The home page hides the navigation bar and leaves the tab bar's 49 points.
    EXPECT_TRUE(rootNavigation()->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(home->view()->frame().size.height, rootNavigation()->view()->frame().size.height - 49);
}

TEST_F(HomeScreenTest, ARecommendedRowOpensItsProductDetailAndIsCounted) {
    const std::size_t events = asked("sendLoginDataLog");
    ASSERT_TRUE(ui::ScrollDriver::tapRow(*home->tableView(), {0, 1}));
    settle();
    EXPECT_EQ(stackScenes(), (std::vector<std::string>{"QVMainController", "invest_detail"}));
    ASSERT_TRUE(awaitRequests("sendLoginDataLog", events + 1));
    const Json event = sim->requests("sendLoginDataLog").back().params;
    EXPECT_EQ(event.value("eventId", Json()), Json(4));
    EXPECT_EQ(event.value("pageId", Json()), Json(104));
    EXPECT_EQ(event.value("controlId", Json()), Json(1));
    EXPECT_NE(event.value("param", std::string()).find("1001"), std::string::npos) << event.dump();
}

// A banner with a web address opens it, unchanged, in the web-page screen.
TEST_F(HomeScreenTest, ABannerOpensItsLinkInTheWebPageScreen) {
    tapBanner(0);
    EXPECT_EQ(stackScenes(), (std::vector<std::string>{"QVMainController", "QVWebViewController"}));
    auto web = std::dynamic_pointer_cast<QVWebViewController>(rootNavigation()->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url(), sim->baseUrl() + "static/agreement/sytk.html");
    rootNavigation()->popViewController(false);
    settle();
    // The second banner has no link.
    tapBanner(1);
    EXPECT_EQ(stackScenes(), (std::vector<std::string>{"QVMainController"}));
}

// The check's answer shows the offer its flag asks for.
TEST_F(HomeScreenTest, TheVersionOfferAfterACheck) {
    struct Case {
        std::int64_t flag;
        bool offered;
    };
    for (const Case& c : std::vector<Case>{{1, false}, {2, true}, {3, true}}) {
        SCOPED_TRACE(c.flag);
        // Told apart by its address: this case's own answer, not one that an
        // earlier check left on its way.
        const std::string url = "https://localhost/app?flag=" + std::to_string(c.flag);
        sim->setReply("checkVersion", {{"statusCode", 0}, {"flag", c.flag}, {"url", url}});
        postNetworkStatus(base::Number::of(std::int64_t{2}));
        ASSERT_TRUE(await([&] { return configModel->versionUpdate() && configModel->versionUpdate()->url == url; }));
        settle();
        auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert != nullptr, c.offered);
        if (alert) {
            EXPECT_EQ(alert->title(), base::localized("str_update_title"));
        }
        ui::AlertView::resetForTesting();
    }
}

// A banner opens its link only when it is a web address; any other scheme
// is refused and logged, and an empty link opens nothing.
TEST_F(HomeScreenTest, BannerLinksOtherThanWebAddressesOpenNothing) {
    sim->setReply("getBannerList", {{"statusCode", 0},
                                    {"bannerList",
                                     {{{"bannerurl", "a.png"}, {"link", "javascript:alert(1)"}},
                                      {{"bannerurl", "b.png"}, {"link", "file:///etc/passwd"}},
                                      {{"bannerurl", "c.png"}, {"link", "p2p://invest"}},
                                      {{"bannerurl", "d.png"}, {"link", ""}}}}});
    QVNotificationHelper::notify(QVNotificationName::invest__list_reload, nullptr);
    ASSERT_TRUE(await([&] { return home->tableHeaderView()->bannerList().size() == 4; }));
    settle();
    LogCapture log;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tapBanner(i);
        EXPECT_EQ(stackScenes(), (std::vector<std::string>{"QVMainController"}));
    }
    const std::string text = log.take();
    std::size_t refusals = 0;
    for (auto at = text.find("banner link refused"); at != std::string::npos;
         at = text.find("banner link refused", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 3u) << text;
}

// After a payment both lists are asked again without the refresh animation;
// a pull shows it until the recommended list answers, also when it fails,
// and a failure keeps the rows.
TEST_F(HomeScreenTest, ReloadAndPullAskBothListsAndAFailureKeepsTheRows) {
    auto header = home->tableView()->refreshHeader();
    ASSERT_TRUE(header);
    QVNotificationHelper::notify(QVNotificationName::invest__list_reload, nullptr);
    EXPECT_FALSE(header->isRefreshing());
    ASSERT_TRUE(await([&] { return asked("getBannerList") == 2 && askedRecommended() == 2; }));

    sim->queueReply("searchInvestList", {{"statusCode", 1}, {"statusMessage", "系统繁忙"}});
    ui::ScrollDriver::drag(*home->tableView(), {0, 200});
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(await([&] { return asked("getBannerList") == 3 && askedRecommended() == 3; }));
    ASSERT_TRUE(await([&] { return !header->isRefreshing(); }));
    settle();
    EXPECT_EQ(rows(), 5u);
    EXPECT_FALSE(toastText());
}

// The network coming back asks the lists that are empty, whatever the
// status; the version check only on Wi-Fi; a report without a status
// nothing.
TEST_F(HomeScreenTest, NetworkReportsAskWhatIsMissingAndTheVersionOnWiFi) {
    struct Case {
        const char* what;
        base::ObjectPtr status;
        std::size_t banners, recommended, versions;
    };
    auto askedNow = [&] { return std::vector<std::size_t>{asked("getBannerList"), askedRecommended(), asked("checkVersion")}; };

    // Both lists filled: only Wi-Fi asks anything, the version check.
    for (const Case& c : std::vector<Case>{{"no status", nullptr, 0, 0, 0},
                                           {"not reachable", base::Number::of(std::int64_t{0}), 0, 0, 0},
                                           {"cellular", base::Number::of(std::int64_t{1}), 0, 0, 0},
                                           {"Wi-Fi", base::Number::of(std::int64_t{2}), 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        const auto before = askedNow();
        postNetworkStatus(c.status);
        // A banner query made now reaches the server after anything the
        // report asked.
        home->onPullToUpdateList();
        ASSERT_TRUE(await([&] { return asked("getBannerList") == before[0] + 1 && askedRecommended() == before[1] + 1; }));
        const std::size_t versions = before[2] + c.versions;
        ASSERT_TRUE(await([&] { return asked("checkVersion") >= versions; }));
        EXPECT_TRUE(noMoreRequests("checkVersion", versions));
        EXPECT_EQ(askedNow(), (std::vector<std::size_t>{before[0] + 1, before[1] + 1, versions}));
    }

    // Both lists empty: every status asks both again.
    sim->setReply("getBannerList", {{"statusCode", 0}, {"bannerList", Json::array()}});
    sim->setReply("searchInvestList", {{"statusCode", 0}, {"totalrows", 0}, {"investList", Json::array()}});
    // The last pull's replies may still be on their way and come back empty
    // too: wait for this pull's own requests, not only for empty lists.
    const auto beforeEmpty = askedNow();
    home->onPullToUpdateList();
    ASSERT_TRUE(await([&] {
        return asked("getBannerList") == beforeEmpty[0] + 1 && askedRecommended() == beforeEmpty[1] + 1 &&
               rows() == 0 && home->tableHeaderView()->bannerList().empty();
    }));
    settle();
    for (const Case& c : std::vector<Case>{{"no status", nullptr, 0, 0, 0},
                                           {"not reachable", base::Number::of(std::int64_t{0}), 1, 1, 0},
                                           {"unknown", base::Number::of(std::int64_t{-1}), 1, 1, 0},
                                           {"Wi-Fi", base::Number::of(std::int64_t{2}), 1, 1, 1}}) {
        SCOPED_TRACE(c.what);
        const auto before = askedNow();
        postNetworkStatus(c.status);
        home->onPullToUpdateList();
        const std::vector<std::size_t> expected{before[0] + c.banners + 1, before[1] + c.recommended + 1,
                                                before[2] + c.versions};
        ASSERT_TRUE(await([&] { return askedNow() == expected; }))
            << "asked " << askedNow()[0] << ", " << askedNow()[1] << ", " << askedNow()[2];
        settle();
    }
}

} // namespace
