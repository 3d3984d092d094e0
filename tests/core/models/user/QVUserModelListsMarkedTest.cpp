// The investments per status and the debts per category: pages, the end
// marker, the debt to transfer, and sale and withdrawal.

#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/InvestInfo.h"
#include "tests/core/models/user/QVUserModelListsTest.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

namespace Name = QVNotificationName;
using Json = nlohmann::json;
namespace Key = QVNotificationKey;

// One of the two status-keyed lists (investments by status, debts by category) that every test
// below runs through the same steps. The fields tie each step to that list's command, reply key,
// notice, status key in the notice, and model calls.
struct MarkedKind {
    const char* name;
    const char* command;
    const char* listKey;
    std::string_view notice;
    std::string_view statusKey;
    // Runs the model's request for a status. In these tests type 0 asks the first page and type 1
    // asks the next one, so page 1 goes out for 0 and pages 2, 3, … for 1.
    std::function<void(QVUserModel&, std::int64_t status, std::int64_t type)> query;
    // The size of the list the screen gets, none when it gets none.
    std::function<std::optional<std::size_t>(const QVUserModel&, std::int64_t status)> list;
    // Whether the model expects further pages for this status, read apart from the list itself.
    std::function<bool(const QVUserModel&, std::int64_t status)> hasMore;
    // Builds record i of a reply. The id grows with i, so two pages built from overlapping index
    // ranges carry the same ids, and the skip test depends on that.
    std::function<Json(int)> item;
};

// Maps an absent list to nullopt and a present one to its size. This lets a test tell a list never
// filled from one that holds zero records.
template <class T>
std::optional<std::size_t> sizeOf(const std::optional<std::vector<T>>& list) {
    return list ? std::optional<std::size_t>(list->size()) : std::nullopt;
}

// Built once on first use and shared by every test, so both kinds always meet the same cases in
// the same order.
const std::vector<MarkedKind>& kinds() {
    static const std::vector<MarkedKind> all = {
        {"investments", "searchMyInvestList", "investList", Name::my_invest_list, Key::my_invest_status,
         [](QVUserModel& m, std::int64_t s, std::int64_t t) { m.queryMyInvestList(s, t); },
         [](const QVUserModel& m, std::int64_t s) { return sizeOf(m.getMyInvestList(s)); },
         [](const QVUserModel& m, std::int64_t s) { return m.hasMoreInvestData(s); },
         [](int i) { return Json{{"id", 90000 + i}, {"loanid", 1000}, {"title", "I"}}; }},
        {"debts", "searchMyDebtList", "debtList", Name::my_attorn_list, Key::my_attorn_category,
         [](QVUserModel& m, std::int64_t s, std::int64_t t) { m.queryMyAttornList(s, t); },
         [](const QVUserModel& m, std::int64_t s) { return sizeOf(m.getMyAttornList(s)); },
         [](const QVUserModel& m, std::int64_t s) { return m.hasMoreAttornData(s); },
         [](int i) { return Json{{"debtid", 7000 + i}, {"loanid", 1000}, {"status", 100}}; }},
    };
    return all;
}

class QVUserModelListsMarkedTest : public UserModelListsTest {
protected:
    // The reply is queued before the request is sent, so the simulator already holds it when the
    // request arrives. The call then blocks until the kind's notice is posted and returns that
    // notice. `first` is the index of the first record, which sets the ids the page carries.
    base::Notification page(const MarkedKind& kind, std::int64_t status, std::int64_t type, int count,
                            std::int64_t total, int first = 0) {
        sim->queueReply(kind.command, listReply(kind.listKey, count, total, kind.item, first));
        return sendAndAwait(kind.notice, [&] { kind.query(*model, status, type); });
    }

    // Debts 7001.. in category 1, 8001.. in 6, 9001.. in 8.
    void loadDebtCategories() {
        // Three categories of three debts each. Category 1 gets 7001–7003, 6 gets 8001–8003 and 8
        // gets 9001–9003, so the ids show which category a debt came from.
        for (const auto& [category, first] : {std::pair{1, 7001}, std::pair{6, 8001}, std::pair{8, 9001}}) {
            sim->queueReply("searchMyDebtList", listReply("debtList", 3, 3, &debt, first));
            // The init-capture copies the structured binding into the lambda. Type 0 asks each
            // category's first page.
            sendAndAwait(Name::my_attorn_list, [&, category = category] { model->queryMyAttornList(category, 0); });
        }
    }
};

// Each case is a run of pages for status 6, with what the screen sees after each page.
TEST_F(QVUserModelListsMarkedTest, EndMarkerFollowsTheLastPage) {
    struct Page {
        int count;
        std::int64_t total;
        std::optional<std::size_t> list; // what the screen gets after it
        bool hasMore;
    };
    struct Case {
        const char* name;
        std::vector<Page> pages;
    } cases[] = {
        {"nothing: the marker alone", {{0, 0, std::nullopt, false}}},
        {"one record", {{1, 1, 1, false}}},
        {"a full page that is the total", {{12, 12, 12, false}}},
        {"12 + 12 + 6 of 30", {{12, 30, 12, true}, {12, 30, 24, true}, {6, 30, 30, false}}},
        {"a short page before the total", {{12, 40, 12, true}, {5, 40, 17, false}}},
    };
    for (const auto& kind : kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            // Clears what was recorded earlier, so the pages asked and the bodies checked below
            // belong to this case alone.
            sim->clearRequests();
            for (std::size_t i = 0; i < c.pages.size(); ++i) {
                const auto& p = c.pages[i];
                // Record offsets are i*12, so successive pages carry new ids. For "12 + 12 + 6 of
                // 30" the offsets are 0, 12 and 24, giving lists of 12, 24 and 30, and only the
                // last page ends the list. In "a short page before the total", 5 records after 12
                // end the list at 17 even though the total is 40.
                const auto posted = page(kind, 6, i == 0 ? 0 : 1, p.count, p.total, static_cast<int>(i) * 12);
                EXPECT_EQ(codeOf(posted), 0);
                EXPECT_EQ(at(posted, kind.statusKey).toInt(), 6);
                // In the "nothing" case a reply with no records and a total of 0 leaves no list at
                // all, not an empty one.
                EXPECT_EQ(kind.list(*model, 6), p.list);
                EXPECT_EQ(kind.hasMore(*model, 6), p.hasMore);
            }
            std::vector<std::int64_t> expectedPages;
            // n pages sent should have asked pages 1 to n in order.
            for (std::size_t i = 0; i < c.pages.size(); ++i) expectedPages.push_back(static_cast<std::int64_t>(i) + 1);
            EXPECT_EQ(pagesAsked(kind.command), expectedPages);
            for (const auto& body : bodies(kind.command)) EXPECT_EQ(body.value("pagesize", -1), 12);
        }
        // Never asked: none, and no more.
        EXPECT_EQ(kind.list(*model, 3), std::nullopt);
        // A status that was never asked reports no further pages.
        EXPECT_FALSE(kind.hasMore(*model, 3));
    }
}

// First loads 12 of 30 records for status 1, then fails the next page.
TEST_F(QVUserModelListsMarkedTest, FailedPageKeepsTheListAndIsPostedWithItsStatus) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        page(kind, 1, 0, 12, 30);
        sim->queueReply(kind.command, failure());
        const auto failed = sendAndAwait(kind.notice, [&] { kind.query(*model, 1, 1); });
        // The failure is still posted, with code 500 and the status it was for, so the screen can
        // tell which list failed.
        EXPECT_EQ(codeOf(failed), 500);
        EXPECT_EQ(at(failed, kind.statusKey).toInt(), 1);
        EXPECT_EQ(kind.list(*model, 1), 12u);
        // The 12 held records and the expectation of more both survive the failure.
        EXPECT_TRUE(kind.hasMore(*model, 1));

        page(kind, 1, 1, 12, 30, 12);
        // The failed page was never counted, so the retry asks page 2 again and the list grows to
        // 24.
        EXPECT_EQ(pagesAsked(kind.command).back(), 2);
        EXPECT_EQ(kind.list(*model, 1), 24u);
    }
}

TEST_F(QVUserModelListsMarkedTest, NextPageOfAStatusIsAskedOnceWhileItIsOnItsWay) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        // Statuses 1 and 8 each hold 12 of 30, so each expects page 2 next.
        page(kind, 1, 0, 12, 30);
        page(kind, 8, 0, 12, 30);
        sim->clearRequests();

        // Two replies for page 2: one for status 1 and one for status 8.
        for (int i = 0; i < 2; ++i) sim->queueReply(kind.command, listReply(kind.listKey, 12, 30, kind.item, 12));
        PostRecorder posts{std::string(kind.notice)};
        // Two requests for the same status's next page become one request, while status 8 sends
        // its own. That makes exactly two posts.
        kind.query(*model, 1, 1);
        kind.query(*model, 1, 1); // the loading row shown again
        kind.query(*model, 8, 1); // another status is a list of its own
        ASSERT_TRUE(await([&] { return posts.count() == 2; }));

        // A first page asked while a next page is on its way goes once that
        // page is answered, so every page asked before it is in by then.
        kind.query(*model, 1, 1);
        kind.query(*model, 1, 0);
        ASSERT_TRUE(await([&] { return posts.count() == 4; }));
        auto asked = pagesAsked(kind.command);
        // The two page-2 requests, one for status 1 and one for status 8, may reach the server in
        // either order, so only those two are sorted before the comparison. The status-1 next page
        // (3) must come before the status-1 first page (1).
        std::sort(asked.begin(), asked.begin() + 2);
        EXPECT_EQ(asked, (std::vector<std::int64_t>{2, 2, 3, 1}));
    }
}

TEST_F(QVUserModelListsMarkedTest, RefreshDropsTheNextPageOnItsWay) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        page(kind, 1, 0, 12, 30);
        // The reply handler returns a page-1 refresh of 5 records at offset 100 (ids unlike the
        // held ones) or a page 2 of 12 of 30. The two checks expect first the 12 records held
        // before the refresh, then only the refresh's 5 with no more pages, so the page-2 records
        // never join the refreshed list.
        refreshWhileANextPageIsOnItsWay(
            kind.command, kind.notice,
            [&](std::int64_t page) {
                return page == 1 ? listReply(kind.listKey, 5, 5, kind.item, 100)
                                 : listReply(kind.listKey, 12, 30, kind.item, 12);
            },
            [&] { kind.query(*model, 1, 1); }, [&] { kind.query(*model, 1, 0); },
            [&] {
                EXPECT_EQ(kind.list(*model, 1), 12u);
                EXPECT_TRUE(kind.hasMore(*model, 1));
            },
            [&] {
                EXPECT_EQ(kind.list(*model, 1), 5u);
                EXPECT_FALSE(kind.hasMore(*model, 1));
            });
    }
}

TEST_F(QVUserModelListsMarkedTest, PageSkipsTheRecordsTheListHolds) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        page(kind, 1, 0, 12, 30);
        // The server's list moved down by one: page 2 starts with the last
        // record held.
        page(kind, 1, 1, 12, 31, 11);
        EXPECT_EQ(kind.list(*model, 1), 23u);
        EXPECT_TRUE(kind.hasMore(*model, 1));
        // With 23 held the page asked is still 2 (23 / 12 + 1). Records 13–24 add only 23 and 24,
        // giving 25.
        page(kind, 1, 1, 12, 31, 13);
        EXPECT_EQ(pagesAsked(kind.command), (std::vector<std::int64_t>{1, 2, 2}));
        EXPECT_EQ(kind.list(*model, 1), 25u);

        // A full page that brings nothing new: the next one is asked.
        page(kind, 1, 1, 12, 31, 13);
        EXPECT_EQ(kind.list(*model, 1), 25u);
        // The next page asked is 4, not 3 again. Its 6 records, 25–30, bring the list to the total
        // of 31, and because the page is short no more pages are expected.
        page(kind, 1, 1, 6, 31, 25);
        EXPECT_EQ(pagesAsked(kind.command), (std::vector<std::int64_t>{1, 2, 2, 3, 4}));
        EXPECT_EQ(kind.list(*model, 1), 31u);
        EXPECT_FALSE(kind.hasMore(*model, 1));
    }
}

TEST_F(QVUserModelListsMarkedTest, DebtToTransferIsFoundAmongCategoryOneOnly) {
    // With no debts loaded the search finds nothing.
    EXPECT_EQ(model->getCanTransferDebt(7002), nullptr); // nothing loaded

    loadDebtCategories();
    const auto found = model->getCanTransferDebt(7002);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->debtInfo()->debtId, 7002);
    // The result is the very record at index 1 of category 1 (7001, 7002, 7003), not a copy.
    EXPECT_EQ(found, model->getMyAttornList(1)->at(1));

    // Only loaded debts are found: 7999 lies in no category.
    EXPECT_EQ(model->getCanTransferDebt(7999), nullptr);
    // 8001 is loaded, but in category 6, which the search does not look at.
    EXPECT_EQ(model->getCanTransferDebt(8001), nullptr); // on sale, not transferable
}

TEST_F(QVUserModelListsMarkedTest, SaleAndWithdrawalEmptyTheTransferableAndOnSaleDebts) {
    struct Case {
        const char* name;
        const char* command;
        std::string_view notice;
        std::function<void(QVUserModel&)> act;
    } cases[] = {
        {"sale", "sellDebt", Name::debt_transfer_result, [](QVUserModel& m) { m.sellDebt(7001, 0.95); }},
        {"withdrawal", "unsellDebt", Name::debt_transfer_undo_result, [](QVUserModel& m) { m.undoDebtSell(7001); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case, because the previous case emptied categories 1 and 6.
        loadDebtCategories();

        // A refused sale or withdrawal is posted with the debt id and leaves both lists as they
        // were.
        sim->queueReply(c.command, failure());
        const auto refused = sendAndAwait(c.notice, [&] { c.act(*model); });
        EXPECT_EQ(codeOf(refused), 500);
        EXPECT_EQ(at(refused, Key::key_debtid).toInt(), 7001);
        EXPECT_EQ(model->getMyAttornList(1)->size(), 3u);
        EXPECT_EQ(model->getMyAttornList(6)->size(), 3u);

        // Sent again with no reply queued, the call comes back with code 0.
        const auto done = sendAndAwait(c.notice, [&] { c.act(*model); });
        EXPECT_EQ(codeOf(done), 0);
        EXPECT_EQ(at(done, Key::key_debtid).toInt(), 7001);
        EXPECT_EQ(bodies(c.command).back().value("debtid", 0), 7001);
        // After success, categories 1 and 6 are dropped entirely (no list, not an empty one) and
        // report no further pages.
        for (const std::int64_t category : {1, 6}) {
            EXPECT_EQ(model->getMyAttornList(category), std::nullopt) << category;
            EXPECT_FALSE(model->hasMoreAttornData(category)) << category;
        }
        EXPECT_EQ(model->getCanTransferDebt(7002), nullptr);
        // Category 8 is not touched.
        EXPECT_EQ(model->getMyAttornList(8)->size(), 3u);

        // Asked again, they fill.
        sim->queueReply("searchMyDebtList", listReply("debtList", 2, 2, &debt, 7002));
        sendAndAwait(Name::my_attorn_list, [&] { model->queryMyAttornList(1, 0); });
        EXPECT_EQ(model->getMyAttornList(1)->size(), 2u);
    }
    // The discount passed to sellDebt reaches the request body unchanged.
    EXPECT_DOUBLE_EQ(bodies("sellDebt").back().value("discount", 0.0), 0.95);
}

} // namespace
