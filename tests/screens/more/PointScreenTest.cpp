#include "MoreTest.h"

#include "core/foundation/QVNotificationName.h"
#include "screens/more/QVPointCell.h"
#include "screens/more/QVPointController.h"
#include "screens/more/QVPointHeaderCell.h"
#include "screens/more/QVPointProductCell.h"
#include "screens/more/QVPointShopController.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "shell/QVStoryboardLoader.h"

#include <gtest/gtest.h>

namespace {

using more_test::Json;

class PointScreenTest : public more_test::MoreAppTest {
protected:
    // The points screen as the account page's link opens it, with the
    // summary and the first page of the history come.
    std::shared_ptr<QVPointController> openPoints() {
        logInWithAccount();
        auto screen = std::dynamic_pointer_cast<QVPointController>(
            QVStoryboardLoader::loadViewController(QVStoryboardLoader::point));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        rootNavigation()->pushViewController(screen, false);
        settle();
        EXPECT_TRUE(await([&] { return userModel->userPoint() && !userModel->myPointList().empty(); }));
        settle();
        return screen;
    }

    // The shop, opened from the points screen's link, its first page come.
    std::shared_ptr<QVPointShopController> openShop(QVPointController& points) {
        auto header = std::dynamic_pointer_cast<QVPointHeaderCell>(points.tableView()->cellForRow({0, 0}));
        EXPECT_TRUE(header);
        if (!header) return nullptr;
        EXPECT_TRUE(ui::InputDriver::tap(*header->shopButton()));
        settle();
        auto shop = std::dynamic_pointer_cast<QVPointShopController>(topScreen());
        EXPECT_TRUE(shop);
        if (!shop) return nullptr;
        EXPECT_TRUE(awaitRequests("getScoreGoodsList", 1));
        EXPECT_TRUE(await([&] { return !userModel->pointShopList().empty(); }));
        settle();
        return shop;
    }

    // A page of goods with ids from `firstId`, 100 points apart.
    static Json goodsPage(int firstId, int count, int total) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"id", firstId + i}, {"goodsname", "商品" + std::to_string(firstId + i)},
                            {"points", 100 * (firstId + i)}, {"time", "2016-11-01"}, {"price", 10},
                            {"picpath", "https://localhost:8443/static/goods/11.png"}});
        return {{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", total}, {"scoreGoodsList", list}};
    }

    static std::string param(const sim::RecordedRequest& request, const char* key) {
        const Json& value = request.params.value(key, Json());
        return value.is_string() ? value.get<std::string>() : value.dump();
    }
};

// The summary and the first page come when the screen opens; rows are the
// summary, the entries and the row that asks the next page.
TEST_F(PointScreenTest, SummaryAndFirstPageOfTheHistory) {
    auto screen = openPoints();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    EXPECT_EQ(sim->requests("getUserScore").size(), 1u);
    ASSERT_EQ(sim->requests("getScoreList").size(), 1u);
    EXPECT_EQ(param(sim->requests("getScoreList")[0], "pageno"), "1");
    EXPECT_EQ(screen->title(), base::localized("str_account_score"));
    // 12 of 14 entries.
    EXPECT_EQ(table->numberOfRows(0), 14u);

    auto header = std::dynamic_pointer_cast<QVPointHeaderCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->myScoreLabel()->text(), "500");
    EXPECT_EQ(header->frozenScoreLabel()->text(), "100");
    struct Row {
        std::size_t row;
        double height;
        const char* name;
        const char* points;
        const char* status;
    };
    const Row rows[] = {{1, 50, "邀请好友奖励", "100", "已到账"}, {3, 60, "兑换商品", "-500", "已使用"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(table->rectForRow({0, r.row}).size.height, r.height);
        auto cell = std::dynamic_pointer_cast<QVPointCell>(table->cellForRow({0, r.row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->pointsNameLabel()->text(), r.name);
        EXPECT_EQ(cell->pointsLabel()->text(), r.points);
        EXPECT_EQ(cell->statusLabel()->text(), r.status);
    }
    EXPECT_EQ(table->rectForRow({0, 0}).size.height, 240);

    // The rules open in a dialog over the window.
    ASSERT_TRUE(ui::InputDriver::tap(*header->rulesButton()));
    settle();
    ASSERT_TRUE(screen->contentView()->superview());
    EXPECT_EQ(screen->contentView()->frame(), (ui::Rect{{0, 0}, {280, 260}}));
}

// The pull asks the summary and the next page of the history; with no
// further page only the summary goes out.
TEST_F(PointScreenTest, PullAsksSummaryAndTheNextPage) {
    auto screen = openPoints();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    pull(*table);
    ASSERT_TRUE(awaitRequests("getUserScore", 2));
    ASSERT_TRUE(await([&] { return userModel->myPointList().size() == 14; }));
    settle();
    ASSERT_EQ(sim->requests("getScoreList").size(), 2u);
    EXPECT_EQ(param(sim->requests("getScoreList")[1], "pageno"), "2");
    EXPECT_EQ(table->numberOfRows(0), 15u);

    pull(*table);
    ASSERT_TRUE(awaitRequests("getUserScore", 3));
    settle();
    EXPECT_EQ(sim->requests("getScoreList").size(), 2u);

    // Leaving the screen forgets the history, so the next visit starts
    // from its first page; the summary stays.
    table.reset();
    screen.reset();
    rootNavigation()->popViewController(false);
    settle();
    EXPECT_TRUE(userModel->myPointList().empty());
    EXPECT_TRUE(userModel->userPoint());
}

// The row that asks the next page shows no entry of an earlier row, also
// when its page is refused.
TEST_F(PointScreenTest, TheNextPageRowShowsNoEarlierEntry) {
    auto screen = openPoints();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    sim->queueReply("getScoreList", {{"statusCode", 1}, {"statusMessage", "系统繁忙"}});
    // Row by row, as a finger does, so the last row takes a cell that
    // showed an entry before.
    for (int step = 0; step < 30 && !table->cellForRow({0, 13}); ++step) {
        ui::ScrollDriver::scrollBy(*table, {0, 60});
        settle();
    }
    ASSERT_TRUE(awaitRequests("getScoreList", 2));
    ASSERT_TRUE(awaitAnswers()) << "the refusal is taken";
    EXPECT_EQ(table->numberOfRows(0), 14u);
    auto last = std::dynamic_pointer_cast<QVPointCell>(table->cellForRow({0, 13}));
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->pointRecord());
    for (const auto& label : {last->pointsNameLabel(), last->pointsLabel(), last->timeLabel(), last->statusLabel()})
        EXPECT_EQ(label->text(), "");
}

// The shop's last short page: the item past the list asks it and carries no
// exchange of an earlier item; leaving the shop asks the points again.
TEST_F(PointScreenTest, ShopPagesToItsLastShortPage) {
    sim->queueReply("getScoreGoodsList", goodsPage(1, 12, 14));
    auto points = openPoints();
    ASSERT_TRUE(points);
    auto shop = openShop(*points);
    ASSERT_TRUE(shop);
    auto view = shop->collectionView();
    EXPECT_EQ(shop->title(), base::localized("str_title_point_shop"));
    // Opening the shop is counted.
    EXPECT_TRUE(await([&] {
        for (const auto& request : sim->requests("sendLoginDataLog"))
            if (request.params.is_object() && request.params.value("pageId", Json()) == Json(117) &&
                request.params.value("controlId", Json()) == Json(20))
                return true;
        return false;
    }));
    EXPECT_EQ(view->numberOfItems(0), 13u);
    EXPECT_FALSE(shop->emptyViewSlot().isShown());

    auto first = std::dynamic_pointer_cast<QVPointProductCell>(view->cellForItem({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->goodsNameLabel()->text(), "商品1");
    EXPECT_EQ(first->exchangeButton()->tag(), 1);
    const auto& styled = first->pointsLabel()->attributedText();
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->string(), "积分 100");
    EXPECT_EQ(styled->runs().back().text, "100");

    // The next page is refused first: the extra item stays, empty.
    sim->queueReply("getScoreGoodsList", {{"statusCode", 1}, {"statusMessage", "系统繁忙"}});
    auto pageReplies = countPosts(QVNotificationName::my_product_list);
    view->setContentOffset({0, view->contentSize().height - view->bounds().size.height});
    settle();
    ASSERT_TRUE(awaitRequests("getScoreGoodsList", 2));
    // The list asks one page at a time: the next ask waits for this refusal.
    ASSERT_TRUE(await([&] { return pageReplies->posts > 0; }));
    settle();
    auto extra = std::dynamic_pointer_cast<QVPointProductCell>(view->cellForItem({0, 12}));
    ASSERT_TRUE(extra);
    EXPECT_TRUE(extra->exchangeButton()->isHidden());
    EXPECT_EQ(extra->exchangeButton()->tag(), 0);
    EXPECT_EQ(extra->goodsNameLabel()->text(), "");
    EXPECT_EQ(extra->pointsLabel()->text(), "");
    EXPECT_FALSE(ui::InputDriver::tap(*extra->exchangeButton()) && alert());

    sim->queueReply("getScoreGoodsList", goodsPage(13, 2, 14));
    view->reloadData();
    settle();
    ASSERT_TRUE(awaitRequests("getScoreGoodsList", 3));
    EXPECT_EQ(param(sim->requests("getScoreGoodsList")[2], "pageno"), "2");
    ASSERT_TRUE(await([&] { return userModel->pointShopList().size() == 14; }));
    settle();
    EXPECT_EQ(view->numberOfItems(0), 14u);

    const auto summaries = sim->requests("getUserScore").size();
    const auto pages = sim->requests("getScoreList").size();
    rootNavigation()->popViewController(false);
    settle();
    ASSERT_TRUE(awaitRequests("getUserScore", summaries + 1));
    ASSERT_TRUE(awaitRequests("getScoreList", pages + 1));
    EXPECT_EQ(param(sim->requests("getScoreList").back(), "pageno"), "1");
}

TEST_F(PointScreenTest, EmptyShopShowsTheEmptyView) {
    sim->queueReply("getScoreGoodsList", goodsPage(1, 0, 0));
    auto points = openPoints();
    ASSERT_TRUE(points);
    ASSERT_TRUE(ui::InputDriver::tap(
        *std::dynamic_pointer_cast<QVPointHeaderCell>(points->tableView()->cellForRow({0, 0}))->shopButton()));
    settle();
    auto shop = std::dynamic_pointer_cast<QVPointShopController>(topScreen());
    ASSERT_TRUE(shop);
    ASSERT_TRUE(awaitRequests("getScoreGoodsList", 1));
    ASSERT_TRUE(awaitAnswers());
    EXPECT_TRUE(shop->emptyViewSlot().isShown());
    EXPECT_EQ(shop->collectionView()->numberOfItems(0), 0u);
}

// The exchange of goods: confirmed, refused by the server, answered without
// a message, and cancelled.
TEST_F(PointScreenTest, ExchangeConfirmedRefusedAndCancelled) {
    auto points = openPoints();
    ASSERT_TRUE(points);
    auto shop = openShop(*points);
    ASSERT_TRUE(shop);
    auto view = shop->collectionView();
    struct Case {
        const char* name;
        std::int64_t button; // pressed on the alert: 1 confirms
        Json reply;
        std::optional<std::string> toast;
    };
    const Case cases[] = {
        {"confirmed", 1, {{"statusCode", 0}, {"statusMessage", "兑换成功"}}, "兑换成功"},
        {"refused", 1, {{"statusCode", 1}, {"statusMessage", "积分不足"}}, "积分不足"},
        {"no message", 1, {{"statusCode", 1}, {"statusMessage", ""}},
         base::localized("hint_alert_point_product_exchage_error")},
        {"cancelled", 0, Json(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::dynamic_pointer_cast<QVPointProductCell>(view->cellForItem({0, 1}));
        ASSERT_TRUE(cell);
        const std::string goodsId = std::to_string(cell->exchangeButton()->tag());
        const auto sent = sim->requests("scoreExchange").size();
        if (!c.reply.is_null()) sim->queueReply("scoreExchange", c.reply);
        ASSERT_TRUE(ui::InputDriver::tap(*cell->exchangeButton()));
        settle();
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(), base::localized("hint_alert_exchange"));
        pressAlertButton(c.button);
        EXPECT_FALSE(alert());
        if (c.toast) {
            ASSERT_TRUE(awaitRequests("scoreExchange", sent + 1));
            EXPECT_EQ(param(sim->requests("scoreExchange").back(), "id"), goodsId);
            ASSERT_TRUE(await([] { return toastText().has_value(); }));
            EXPECT_EQ(toastText(), c.toast);
        } else {
            // Synchronise on a request that goes out after the cancel.
            const auto lists = sim->requests("getScoreGoodsList").size();
            pull(*view);
            ASSERT_TRUE(awaitRequests("getScoreGoodsList", lists + 1));
            EXPECT_EQ(sim->requests("scoreExchange").size(), sent);
        }
        advance(2);
    }
}

} // namespace
