#include "core/models/paging/PagedList.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using List = PagedList<int>;

// Records are their own ids (0: a record without an id).
List::Records records(int first, int count) {
    List::Records out;
    for (int i = 0; i < count; ++i) out.push_back(std::make_shared<int>(first + i));
    return out;
}
List::Records records(int count) { return records(1, count); }

std::vector<int> held(const List& list) {
    std::vector<int> out;
    for (const auto& r : list.records()) out.push_back(*r);
    return out;
}

// A list with ids whose requests are recorded: the pages asked, in order.
struct Pages {
    explicit Pages(std::int32_t pageSize = 12) : list(pageSize, [](const int& id) { return std::int64_t{id}; }) {}

    // The page asked, or none when nothing was sent.
    std::optional<std::int32_t> ask(bool more, std::int64_t key = 0) {
        const auto before = asked.size();
        list.request(more, [this](std::int32_t page) { asked.push_back(page); }, key);
        if (asked.size() == before) return std::nullopt;
        return asked.back();
    }

    List list;
    std::vector<std::int32_t> asked;
};

// Fills the list with `count` records (first page, then more pages) under
// `total`, the last page full or not as given.
void fill(Pages& p, int count, std::int64_t total, bool lastPageFull) {
    p.ask(false);
    p.list.onReply(true, total, records(count), 0);
    if (!lastPageFull && count >= 12) {
        p.ask(true);
        p.list.onReply(true, total, {}, 1);
    }
}

TEST(PagedListTest, NextPageFollowsTheHeldCountAndTheHasMoreRule) {
    struct Case {
        std::vector<int> pages; // received: a first page, then next pages
        std::int64_t total;
        std::int32_t pageSize;
        std::optional<std::int32_t> more;
    } cases[] = {
        {{12, 10}, 30, 12, 2},           // fewer held than the total
        {{12}, 12, 12, 2},               // full page, complete: still asks once more
        {{12, 0}, 12, 12, std::nullopt}, // the empty page cleared the flag
        {{0}, 0, 12, std::nullopt},
        {{10, 10, 5}, 30, 10, 3},
        {{10, 10}, 30, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages.size() << " pages of " << c.total);
        Pages p(c.pageSize);
        int next = 1;
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            ASSERT_TRUE(p.ask(i > 0));
            p.list.onReply(true, c.total, records(next, c.pages[i]), i > 0 ? 1 : 0);
            next += c.pages[i];
        }
        EXPECT_EQ(p.ask(true), c.more);
        EXPECT_EQ(Pages(c.pageSize).ask(false), 1); // a first page always goes
    }
}

TEST(PagedListTest, OneRequestIsOnItsWayAndAFirstPageDropsTheOneBefore) {
    Pages p;
    ASSERT_EQ(p.ask(false), 1);
    EXPECT_EQ(p.ask(true), std::nullopt); // nothing known yet
    EXPECT_TRUE(p.list.onReply(true, 30, records(12), 0));
    ASSERT_EQ(p.ask(true), 2);
    EXPECT_EQ(p.ask(true), std::nullopt); // page 2 is on its way

    // A refresh goes once page 2 is answered; page 2 is then dropped, so a
    // first page that comes before it is not followed by an older page.
    EXPECT_EQ(p.ask(false), std::nullopt);
    EXPECT_EQ(p.ask(false), std::nullopt); // the later refresh replaces the held one
    EXPECT_FALSE(p.list.onReply(true, 30, records(13, 12), 1));
    EXPECT_EQ(p.asked, (std::vector<std::int32_t>{1, 2, 1}));
    EXPECT_EQ(held(p.list).size(), 12u);
    EXPECT_EQ(p.ask(true), std::nullopt); // the refresh is on its way
    EXPECT_TRUE(p.list.onReply(true, 30, records(101, 12), 0));
    EXPECT_EQ(held(p.list).front(), 101);
    EXPECT_EQ(held(p.list).size(), 12u);
    EXPECT_EQ(p.ask(true), 2);

    // Clearing drops the page on its way; what is asked next waits for it.
    p.list.clear();
    EXPECT_EQ(p.ask(false), std::nullopt);
    EXPECT_FALSE(p.list.onReply(true, 30, records(113, 12), 1));
    EXPECT_EQ(p.asked.back(), 1);
    EXPECT_TRUE(p.list.records().empty());
    EXPECT_TRUE(p.list.onReply(true, 30, records(12), 0));
    EXPECT_EQ(held(p.list).front(), 1);

    // A reply that answers nothing asked is not taken.
    EXPECT_FALSE(p.list.onReply(true, 5, records(5), 0));
    EXPECT_EQ(p.list.total(), 30);
}

// One list for several filters: the rows are of one filter, and a next page
// is only ever of the filter the rows are of.
TEST(PagedListTest, TheRowsAndTheNextPageAreOfOneKey) {
    struct Case {
        const char* what;
        bool switchSucceeds;
        std::vector<int> rows;          // held after the switch's reply
        std::int64_t key;               // the rows are of
        std::optional<std::int32_t> nextOfNewKey;
    } cases[] = {
        {"switch answered", true, {101, 102, 103, 104, 105}, 2, std::nullopt},
        {"switch failed", false, {}, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pages p;
        p.ask(false, 1);
        p.list.onReply(true, 30, records(12), 0);
        ASSERT_EQ(p.list.key(), 1);
        // The filter changes; its first page is on its way.
        ASSERT_EQ(p.ask(false, 2), 1);
        EXPECT_EQ(p.ask(true, 2), std::nullopt) << "no next page while the first is on its way";
        p.list.onReply(c.switchSucceeds, 5, c.switchSucceeds ? records(101, 5) : List::Records{}, 0);
        EXPECT_EQ(held(p.list), c.rows);
        EXPECT_EQ(p.list.key(), c.key);
        EXPECT_EQ(p.ask(true, 2), c.nextOfNewKey);
        EXPECT_EQ(p.ask(true, 1), std::nullopt) << "never a page of the old filter onto these rows";
    }
    // A next page of the rows' own filter goes as before, and a failed first
    // page of that same filter keeps the rows.
    Pages p;
    p.ask(false, 7);
    p.list.onReply(true, 30, records(12), 0);
    EXPECT_EQ(p.ask(true, 7), 2);
    p.list.onReply(true, 30, records(13, 12), 1);
    p.ask(false, 7);
    p.list.onReply(false, 0, {}, 0);
    EXPECT_EQ(p.list.records().size(), 24u);
}

TEST(PagedListTest, RepliesReplaceAppendOrChangeNothing) {
    Pages p;
    EXPECT_FALSE(p.list.received());
    p.ask(false);
    p.list.onReply(false, 30, records(12), 0);
    EXPECT_FALSE(p.list.received()); // a failure makes no list

    p.ask(false);
    p.list.onReply(true, 30, records(12), 0);
    p.ask(true);
    p.list.onReply(true, 30, records(13, 12), 1);
    EXPECT_EQ(p.list.records().size(), 24u);
    p.ask(true);
    p.list.onReply(false, 0, {}, 1);
    EXPECT_EQ(p.list.records().size(), 24u);
    EXPECT_EQ(p.list.total(), 30);
    p.ask(false);
    p.list.onReply(true, 5, records(5), 0);
    EXPECT_EQ(p.list.records().size(), 5u);
    EXPECT_FALSE(p.list.hasMore());
}

TEST(PagedListTest, PagesSkipTheRecordsTheListHolds) {
    // 12 of 30 held, one removed here: the page asked next is the first
    // again, and only the record that moved up into it is added.
    Pages p;
    fill(p, 12, 30, true);
    ASSERT_TRUE(p.list.removeAt(4)); // id 5
    ASSERT_EQ(p.ask(true), 1);
    std::vector<int> serverPage{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
    List::Records page;
    for (int id : serverPage) page.push_back(std::make_shared<int>(id));
    p.list.onReply(true, 29, page, 1);
    EXPECT_EQ(held(p.list), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(p.ask(true), 2);

    // Records without an id are all kept; a list without ids keeps every
    // record.
    p.list.onReply(true, 29, List::Records{std::make_shared<int>(0), std::make_shared<int>(0)}, 1);
    EXPECT_EQ(p.list.records().size(), 14u);
    List plain(12);
    plain.request(false, [](std::int32_t) {});
    plain.onReply(true, 30, records(12), 0);
    plain.request(true, [](std::int32_t) {});
    plain.onReply(true, 30, records(12), 1);
    EXPECT_EQ(plain.records().size(), 24u);
}

TEST(PagedListTest, NextPageThatBringsNothingNewIsNotAskedAgain) {
    struct Case {
        const char* name;
        int pageCount;                      // all already held
        std::optional<std::int32_t> next;   // the page a "more" asks then
    } cases[] = {
        {"full page: the next one further", 12, 3},
        {"short page: the list ends", 5, std::nullopt},
        {"empty page: the list ends", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pages p;
        fill(p, 12, 40, true);
        ASSERT_EQ(p.ask(true), 2);
        p.list.onReply(true, 40, records(1, c.pageCount), 1);
        EXPECT_EQ(p.list.records().size(), 12u);
        EXPECT_EQ(p.list.hasMore(), c.next.has_value());
        EXPECT_EQ(p.ask(true), c.next);

        // A first page starts the count again.
        p.list.onReply(true, 40, records(12), 1);
        p.ask(false);
        p.list.onReply(true, 40, records(12), 0);
        EXPECT_EQ(p.ask(true), 2);
    }
}

TEST(PagedListTest, RemoveAtShiftsLaterRecordsAndRefusesAMissingIndex) {
    Pages p;
    fill(p, 5, 5, false);
    const auto fourth = p.list.at(3);
    EXPECT_TRUE(p.list.removeAt(2));
    EXPECT_EQ(p.list.at(2), fourth);
    EXPECT_EQ(p.list.total(), 4);
    EXPECT_FALSE(p.list.removeAt(4));
    EXPECT_EQ(p.list.at(4), nullptr);
    p.list.clear();
    EXPECT_FALSE(p.list.received());
    EXPECT_EQ(p.list.total(), 0);
}

} // namespace
