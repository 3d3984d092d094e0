// The five simple lists: funds flow, red envelopes, points entries, points
// goods and messages page by one rule.

#include "tests/core/models/user/QVUserModelListsTest.h"

#include <algorithm>

namespace {

namespace Name = QVNotificationName;
using Json = nlohmann::json;

struct SimpleList {
    const char* name;
    const char* command;
    const char* listKey;
    std::string_view notice;
    std::function<void(QVUserModel&, bool more)> query;
    std::function<std::size_t(const QVUserModel&)> count;
    std::function<std::int64_t(const QVUserModel&)> total;
    std::function<bool(const QVUserModel&)> hasMore;
    std::function<Json(int)> item;
    // Checks the list's own arguments in a request body.
    std::function<void(const Json&)> checkFilters;
};

const std::vector<SimpleList>& simpleLists() {
    static const std::vector<SimpleList> lists = {
        {"funds flow", "searchMoneyRecordList", "moneyRecordList", Name::my_fundsflow_list,
         [](QVUserModel& m, bool more) { m.queryMyFundsFlow(more, 3, 2); },
         [](const QVUserModel& m) { return m.fundsFlowList().size(); },
         [](const QVUserModel& m) { return m.totalFundsFlow(); },
         [](const QVUserModel& m) { return m.hasMoreFundsFlow(); },
         [](int i) { return Json{{"recordtype", 1}, {"recordtypename", "充值"}, {"amount", std::to_string(i)}}; },
         [](const Json& body) {
             EXPECT_EQ(body.value("recordtype", -1), 3);
             EXPECT_EQ(body.value("timetype", -1), 2);
         }},
        {"red envelopes", "getRedMoneyList", "redMoneyList", Name::my_redenvelope_list,
         [](QVUserModel& m, bool more) { m.queryMyRedEnvelopeList(more, 2); },
         [](const QVUserModel& m) { return m.redEnvelopeList().size(); },
         [](const QVUserModel& m) { return m.totalRedEnvelope(); },
         [](const QVUserModel& m) { return m.hasMoreRedEnvelope(); },
         [](int i) { return Json{{"name", "R"}, {"amount", i + 1}, {"way", "代金券"}}; },
         [](const Json& body) { EXPECT_EQ(body.value("redtype", -1), 2); }},
        {"points entries", "getScoreList", "scoreList", Name::my_point_list,
         [](QVUserModel& m, bool more) { m.queryMyPointList(more); },
         [](const QVUserModel& m) { return m.myPointList().size(); },
         [](const QVUserModel& m) { return m.totalPointList(); },
         [](const QVUserModel& m) { return m.hasMorePointList(); },
         [](int i) { return Json{{"pointsname", "P"}, {"points", i}}; }, nullptr},
        {"points goods", "getScoreGoodsList", "scoreGoodsList", Name::my_product_list,
         [](QVUserModel& m, bool more) { m.queryProductList(more); },
         [](const QVUserModel& m) { return m.pointShopList().size(); },
         [](const QVUserModel& m) { return m.totalPointGoods(); },
         [](const QVUserModel& m) { return m.hasMorePointGoods(); },
         [](int i) { return Json{{"id", i}, {"goodsname", "G"}, {"points", 1000}}; }, nullptr},
        {"messages", "getMessageInfoList", "messageList", Name::message_list,
         [](QVUserModel& m, bool more) { m.queryMessageList(more); },
         [](const QVUserModel& m) { return m.messageLise().size(); },
         [](const QVUserModel& m) { return m.totalMessage(); },
         [](const QVUserModel& m) { return m.hasMoreMessage(); },
         [](int i) { return Json{{"id", 500 + i}, {"title", "M"}, {"isread", 0}}; }, nullptr},
    };
    return lists;
}

class QVUserModelListsPagingTest : public UserModelListsTest {
protected:
    // Queues one page of `list` and runs its request; the posted notice.
    base::Notification page(const SimpleList& list, bool more, int count, std::int64_t total, int first = 0) {
        sim->queueReply(list.command, listReply(list.listKey, count, total, list.item, first));
        return sendAndAwait(list.notice, [&] { list.query(*model, more); });
    }
};

TEST_F(QVUserModelListsPagingTest, NextPageFollowsTheCachedRecordsUntilTheTotal) {
    for (const auto& list : simpleLists()) {
        SCOPED_TRACE(list.name);
        EXPECT_EQ(list.count(*model), 0u);
        EXPECT_FALSE(list.hasMore(*model));

        EXPECT_EQ(codeOf(page(list, false, 12, 30)), 0);
        EXPECT_EQ(list.count(*model), 12u);
        EXPECT_EQ(list.total(*model), 30);
        EXPECT_TRUE(list.hasMore(*model));

        page(list, true, 12, 30, 12);
        // 24 cached of 30: more exist and the next page is the third.
        EXPECT_EQ(list.count(*model), 24u);
        EXPECT_TRUE(list.hasMore(*model));
        page(list, true, 6, 30, 24);
        EXPECT_EQ(list.count(*model), 30u);
        EXPECT_FALSE(list.hasMore(*model));

        const auto asked = bodies(list.command);
        ASSERT_EQ(asked.size(), 3u);
        EXPECT_EQ(pagesAsked(list.command), (std::vector<std::int64_t>{1, 2, 3}));
        for (const auto& body : asked) {
            EXPECT_EQ(body.value("pagesize", -1), 12);
            if (list.checkFilters) list.checkFilters(body);
        }

        // All there: a next page is not asked. (Had it gone, the first page
        // below would have gone after its reply.)
        list.query(*model, true);

        // A first page replaces the list, once its reply is in.
        sim->queueReply(list.command, listReply(list.listKey, 2, 2, list.item));
        PostRecorder posts{std::string(list.notice)};
        list.query(*model, false);
        EXPECT_EQ(list.count(*model), 30u);
        ASSERT_TRUE(await([&] { return posts.count() == 1; }));
        EXPECT_EQ(list.count(*model), 2u);
        EXPECT_EQ(list.total(*model), 2);
        EXPECT_EQ(pagesAsked(list.command), (std::vector<std::int64_t>{1, 2, 3, 1}));
    }
}

TEST_F(QVUserModelListsPagingTest, FullPageMeansMoreUntilAnEmptyPageComes) {
    for (const auto& list : simpleLists()) {
        SCOPED_TRACE(list.name);
        page(list, false, 12, 12);
        EXPECT_TRUE(list.hasMore(*model)); // the total is reached, but the page was full

        page(list, true, 0, 12);
        EXPECT_EQ(pagesAsked(list.command).back(), 2);
        EXPECT_EQ(list.count(*model), 12u);
        EXPECT_FALSE(list.hasMore(*model));
    }
}

TEST_F(QVUserModelListsPagingTest, FailedPageKeepsTheListAndIsPosted) {
    for (const auto& list : simpleLists()) {
        SCOPED_TRACE(list.name);
        page(list, false, 12, 30);

        sim->queueReply(list.command, failure());
        const auto failed = sendAndAwait(list.notice, [&] { list.query(*model, true); });
        EXPECT_EQ(codeOf(failed), 500);
        EXPECT_EQ(list.count(*model), 12u);
        EXPECT_EQ(list.total(*model), 30);
        EXPECT_TRUE(list.hasMore(*model));

        // The failure was the answer: the same page is asked again.
        page(list, true, 12, 30, 12);
        EXPECT_EQ(pagesAsked(list.command), (std::vector<std::int64_t>{1, 2, 2}));
        EXPECT_EQ(list.count(*model), 24u);
    }
}

TEST_F(QVUserModelListsPagingTest, NextPageIsAskedOnceWhileItIsOnItsWay) {
    for (const auto& list : simpleLists()) {
        SCOPED_TRACE(list.name);
        page(list, false, 12, 30);

        sim->queueReply(list.command, listReply(list.listKey, 12, 30, list.item, 12));
        PostRecorder posts{std::string(list.notice)};
        list.query(*model, true);
        list.query(*model, true); // the loading row shown again
        list.query(*model, true);
        ASSERT_TRUE(await([&] { return posts.count() == 1; }));
        EXPECT_EQ(list.count(*model), 24u);

        // A first page asked while a next page is on its way goes once that
        // page is answered, so every page asked before it is in by then.
        list.query(*model, true);
        list.query(*model, false);
        ASSERT_TRUE(await([&] { return posts.count() == 3; }));
        EXPECT_EQ(pagesAsked(list.command), (std::vector<std::int64_t>{1, 2, 3, 1}));
    }
}

TEST_F(QVUserModelListsPagingTest, RefreshDropsTheNextPageOnItsWay) {
    for (const auto& list : simpleLists()) {
        SCOPED_TRACE(list.name);
        page(list, false, 12, 30);
        refreshWhileANextPageIsOnItsWay(
            list.command, list.notice,
            [&](std::int64_t page) {
                return page == 1 ? listReply(list.listKey, 5, 5, list.item, 100)
                                 : listReply(list.listKey, 12, 30, list.item, 12);
            },
            [&] { list.query(*model, true); }, [&] { list.query(*model, false); },
            [&] {
                EXPECT_EQ(list.count(*model), 12u);
                EXPECT_EQ(list.total(*model), 30);
            },
            [&] {
                EXPECT_EQ(list.count(*model), 5u);
                EXPECT_EQ(list.total(*model), 5);
            });
    }
}

// Messages and goods have ids: a page skips the ones the list holds, and
// the page asked still follows the count held.
TEST_F(QVUserModelListsPagingTest, PageSkipsTheRecordsTheListHolds) {
    const auto& lists = simpleLists();
    for (const auto* list : {&lists[3], &lists[4]}) {
        SCOPED_TRACE(list->name);
        page(*list, false, 12, 30);
        // The server's list moved down by one: page 2 starts with the last
        // record held.
        page(*list, true, 12, 31, 11);
        EXPECT_EQ(list->count(*model), 23u);
        page(*list, true, 12, 31, 13);
        EXPECT_EQ(pagesAsked(list->command), (std::vector<std::int64_t>{1, 2, 2}));
        EXPECT_EQ(list->count(*model), 25u);
    }
}

// 12 of 30 messages held, one deleted: the next page asked is the first
// again, and it adds only the message that moved up into it.
TEST_F(QVUserModelListsPagingTest, NextPageAfterADeleteListsNoMessageTwice) {
    const auto& messages = simpleLists()[4];
    page(messages, false, 12, 30);
    sim->queueReply("deletMessage", {{"statusCode", 0}});
    model->messageDelete(3); // message 503
    ASSERT_TRUE(awaitRequests("deletMessage", 1));

    Json items = Json::array();
    for (int i = 0; i < 13; ++i)
        if (i != 3) items.push_back(messages.item(i));
    sim->queueReply(messages.command, {{"statusCode", 0}, {"totalrows", 29}, {"messageList", items}});
    sendAndAwait(messages.notice, [&] { messages.query(*model, true); });
    EXPECT_EQ(pagesAsked(messages.command), (std::vector<std::int64_t>{1, 1}));
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 13; ++i)
        if (i != 3) expected.push_back(500 + i);
    EXPECT_EQ(messageIds(), expected);
    EXPECT_EQ(model->totalMessage(), 29);
    EXPECT_TRUE(model->hasMoreMessage());
}

} // namespace
