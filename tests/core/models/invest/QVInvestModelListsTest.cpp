#include "tests/core/models/invest/InvestModelTest.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

namespace Name = QVNotificationName;

// The loan list and the debt list page alike; each case runs over both.
struct ListKind {
    const char* command;
    std::string_view posted;
    nlohmann::json (*page)(std::int32_t firstId, int count, std::int64_t total);
    void (QVInvestModel::*query)(std::int64_t);
    const std::vector<std::int32_t>& (QVInvestModel::*ids)() const;
    bool (QVInvestModel::*hasMore)() const;
    bool (*cached)(const QVInvestModel&, std::int32_t id);
};

const ListKind kLoans{"searchInvestList",
                      Name::invest_list_result,
                      loanPage,
                      &QVInvestModel::queryInvestList,
                      &QVInvestModel::investList,
                      &QVInvestModel::hasMoreInvests,
                      [](const QVInvestModel& m, std::int32_t id) { return m.getLoanInfo(id) != nullptr; }};
const ListKind kDebts{"searchDebtList",
                      Name::attorn_list_result,
                      debtPage,
                      &QVInvestModel::queryAttornList,
                      &QVInvestModel::attornList,
                      &QVInvestModel::hasMoreAttorns,
                      [](const QVInvestModel& m, std::int32_t id) { return m.getDebtInfo(id) != nullptr; }};
const ListKind* const kKinds[] = {&kLoans, &kDebts};

class QVInvestModelListsTest : public InvestModelTest {
protected:
    // The server answers page p with pages[p - 1] items from id p * 100 on
    // (none past the last) under `total`.
    void servePages(const ListKind& kind, std::vector<int> pages, std::int64_t total) {
        sim->setHandler(kind.command, [&kind, pages, total](const sim::RecordedRequest& request) {
            const auto page = request.params.value("pageno", 0);
            const int count = page >= 1 && page <= static_cast<std::int64_t>(pages.size()) ? pages[page - 1] : 0;
            return kind.page(static_cast<std::int32_t>(page * 100), count, total);
        });
    }
    void send(const ListKind& kind, std::int64_t type) { ((*model).*kind.query)(type); }
    base::Notification query(const ListKind& kind, std::int64_t type) {
        return sendAndAwait(kind.posted, [&] { send(kind, type); });
    }
    const std::vector<std::int32_t>& ids(const ListKind& kind) { return ((*model).*kind.ids)(); }
    bool hasMore(const ListKind& kind) { return ((*model).*kind.hasMore)(); }
};

TEST_F(QVInvestModelListsTest, NextPageFollowsTheHeldIdsTheTotalAndTheLastPage) {
    struct Case {
        std::vector<int> pages; // received: a first page, then next pages
        std::int64_t total;
        bool hasMore;
        std::optional<std::int64_t> next; // the page a "more" asks, none: nothing sent
    } cases[] = {
        {{10, 10, 5}, 30, true, 3},
        {{10, 10}, 30, true, 3},
        {{10}, 10, true, 2},              // a full page sets the flag, even at the total
        {{10, 9}, 19, false, std::nullopt}, // a page of 9 clears it; all ids held
        {{9}, 30, true, 1},               // cleared, but fewer ids held than the total
        {{9}, 9, false, std::nullopt},
    };
    for (const ListKind* kind : kKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << kind->command << " pages " << c.pages.size() << " of " << c.total);
            servePages(*kind, c.pages, c.total);
            sim->clearRequests();
            for (std::size_t i = 0; i < c.pages.size(); ++i) query(*kind, i == 0 ? 0 : 1);
            ASSERT_EQ(pagesAsked(kind->command).size(), c.pages.size());
            EXPECT_EQ(pagesAsked(kind->command).front(), 1);
            EXPECT_EQ(bodies(kind->command).back().value("pagesize", 0), 10);
            EXPECT_EQ(ids(*kind).size(), static_cast<std::size_t>(std::accumulate(c.pages.begin(), c.pages.end(), 0)));
            EXPECT_EQ(hasMore(*kind), c.hasMore);

            // (A refresh goes after the page on its way, so once it is in,
            // every page asked before it is too.)
            if (c.next) {
                query(*kind, 1);
                EXPECT_EQ(pagesAsked(kind->command).back(), *c.next);
            } else {
                send(*kind, 1);
            }
            query(*kind, 0); // a refresh always asks the first page
            EXPECT_EQ(pagesAsked(kind->command).size(), c.pages.size() + (c.next ? 2 : 1));
            EXPECT_EQ(pagesAsked(kind->command).back(), 1);
        }
    }
}

TEST_F(QVInvestModelListsTest, FailedRefreshKeepsTheIdsAndTheCache) {
    for (const ListKind* kind : kKinds) {
        SCOPED_TRACE(kind->command);
        servePages(*kind, {10}, 30);
        query(*kind, 0);
        ASSERT_EQ(ids(*kind).size(), 10u);

        sim->queueReply(kind->command, failure());
        const auto posted = query(*kind, 0);
        EXPECT_EQ(codeOf(posted), 500);
        ASSERT_EQ(ids(*kind).size(), 10u);
        EXPECT_EQ(ids(*kind).front(), 100);
        EXPECT_TRUE(kind->cached(*model, 100));
        EXPECT_TRUE(kind->cached(*model, 109));
        EXPECT_TRUE(hasMore(*kind));
    }
}

TEST_F(QVInvestModelListsTest, NextPageIsAskedOnceWhileAPageIsOnItsWay) {
    for (const ListKind* kind : kKinds) {
        SCOPED_TRACE(kind->command);
        servePages(*kind, {10, 10, 10}, 30);
        query(*kind, 0);
        sim->clearRequests();

        // The loading row shows twice before the page comes.
        sendAndAwait(kind->posted, [&] { send(*kind, 1), send(*kind, 1); });
        ASSERT_EQ(ids(*kind).size(), 20u);

        // A refresh on its way holds back "more" too; a refresh asked while
        // a page is on its way goes once that page is answered, so every
        // page asked before it is in by then.
        sendAndAwait(kind->posted, [&] { send(*kind, 0), send(*kind, 1); });
        query(*kind, 0);
        EXPECT_EQ(pagesAsked(kind->command), (std::vector<std::int64_t>{2, 1, 1}));

        // A failed page frees the list for the next request.
        sim->clearRequests();
        sim->queueReply(kind->command, failure());
        EXPECT_EQ(codeOf(query(*kind, 1)), 500);
        query(*kind, 1);
        EXPECT_EQ(pagesAsked(kind->command), (std::vector<std::int64_t>{2, 2}));
    }
}

TEST_F(QVInvestModelListsTest, RefreshDropsTheNextPageOnItsWay) {
    for (const ListKind* kind : kKinds) {
        SCOPED_TRACE(kind->command);
        servePages(*kind, {10}, 30);
        query(*kind, 0);
        refreshWhileANextPageIsOnItsWay(
            kind->command, kind->posted,
            [kind](std::int64_t page) { return page == 1 ? kind->page(500, 3, 3) : kind->page(110, 10, 30); },
            [&] { send(*kind, 1); }, [&] { send(*kind, 0); },
            [&] {
                EXPECT_EQ(ids(*kind).size(), 10u);
                EXPECT_FALSE(kind->cached(*model, 110)) << "a dropped page is not cached";
            },
            [&] {
                EXPECT_EQ(ids(*kind), (std::vector<std::int32_t>{500, 501, 502}));
                EXPECT_FALSE(hasMore(*kind));
            });
    }
}

TEST_F(QVInvestModelListsTest, PageSkipsTheIdsTheListHolds) {
    for (const ListKind* kind : kKinds) {
        SCOPED_TRACE(kind->command);
        sim->clearRequests();
        // The server's list moved down by one: page 2 starts with the last
        // id held; then a full page of ids held only, then the rest.
        sim->queueReply(kind->command, kind->page(100, 10, 31));
        sim->queueReply(kind->command, kind->page(109, 10, 31));
        sim->queueReply(kind->command, kind->page(110, 10, 31));
        sim->queueReply(kind->command, kind->page(110, 10, 31));
        sim->queueReply(kind->command, kind->page(120, 10, 31));
        query(*kind, 0);
        for (int i = 0; i < 4; ++i) query(*kind, 1);
        std::vector<std::int32_t> expected(30);
        std::iota(expected.begin(), expected.end(), 100);
        EXPECT_EQ(ids(*kind), expected);
        // 19 held: page 2 again; 20 held: page 3, which brings nothing new,
        // then page 4.
        EXPECT_EQ(pagesAsked(kind->command), (std::vector<std::int64_t>{1, 2, 2, 3, 4}));
        EXPECT_TRUE(hasMore(*kind));
    }
}

TEST_F(QVInvestModelListsTest, RefreshKeepsTheLoansTheOtherListStillNames) {
    auto refreshRecommended = [&](Json reply) {
        sim->queueReply("searchInvestList", std::move(reply));
        sendAndAwait(Name::recommended_list_result, [&] { model->queryRecommendedList(); });
    };
    auto refreshList = [&](Json reply) {
        sim->queueReply("searchInvestList", std::move(reply));
        sendAndAwait(Name::invest_list_result, [&] { model->queryInvestList(0); });
    };
    auto cached = [&](std::vector<std::int32_t> loans) {
        std::vector<std::int32_t> out;
        for (std::int32_t id : loans)
            if (model->getLoanInfo(id)) out.push_back(id);
        return out;
    };
    const std::vector<std::int32_t> all{1000, 1001, 1002, 1003, 1004};

    refreshRecommended(loanPage(1000, 2)); // 1000, 1001
    refreshList(loanPage(1001, 2));        // 1001, 1002
    EXPECT_EQ(cached(all), (std::vector<std::int32_t>{1000, 1001, 1002}));

    refreshList(loanPage(1003, 1));
    EXPECT_EQ(model->investList(), (std::vector<std::int32_t>{1003}));
    EXPECT_EQ(cached(all), (std::vector<std::int32_t>{1000, 1001, 1003})) << "1001 is still recommended";

    refreshRecommended(loanPage(1003, 2)); // 1003, 1004
    EXPECT_EQ(model->recommenedList(), (std::vector<std::int32_t>{1003, 1004}));
    EXPECT_EQ(cached(all), (std::vector<std::int32_t>{1003, 1004}));

    // A row still on screen asks for its lost loan: null, no crash.
    EXPECT_EQ(model->getLoanInfo(1002), nullptr);
    EXPECT_NE(model->investCheck(1002, 100), 0);
    sendAndAwait(Name::available_red_envelope, [&] { model->queryAvailableRedEnvelopeList(1002, 100); });
    EXPECT_EQ(bodies("searchInvestRedMoneyList").back().value("isWay", "?"), "");
}

TEST_F(QVInvestModelListsTest, RefreshOfTheDebtListDropsTheOldDebts) {
    sim->queueReply("searchDebtList", debtPage(3001, 2));
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(0); });
    sim->queueReply("searchDebtList", debtPage(3002, 2));
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(0); });

    EXPECT_EQ(model->attornList(), (std::vector<std::int32_t>{3002, 3003}));
    EXPECT_EQ(model->getDebtInfo(3001), nullptr);
    EXPECT_NE(model->getDebtInfo(3003), nullptr);
    EXPECT_EQ(model->totalAttornItemCount(), 100);
}

} // namespace
