#include "core/models/paging/PagedList.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using List = PagedList<int>;

List::Records records(int count) {
    List::Records out;
    for (int i = 0; i < count; ++i) out.push_back(std::make_shared<int>(i));
    return out;
}

// Fills the list with `held` records (first page, then more pages) under
// `total`, the last page full or not as given.
List filled(int held, std::int64_t total, bool lastPageFull, std::int32_t pageSize = 12) {
    List list(pageSize);
    list.nextPage(false);
    list.onReply(true, total, records(held), 0);
    if (!lastPageFull && held >= pageSize) {
        list.nextPage(true);
        list.onReply(true, total, {}, 1);
    }
    return list;
}

TEST(PagedListTest, NextPageFollowsTheHeldCountAndTheHasMoreRule) {
    struct Case {
        int held;
        std::int64_t total;
        bool lastPageFull;
        std::int32_t pageSize;
        std::optional<std::int32_t> more;
    } cases[] = {
        {24, 30, false, 12, 3},          // fewer held than the total
        {12, 12, true, 12, 2},           // full page, complete: still asks once more
        {12, 12, false, 12, std::nullopt}, // the empty page cleared the flag
        {0, 0, false, 12, std::nullopt},
        {25, 30, false, 10, 3},
        {20, 30, false, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << "/" << c.total);
        auto list = filled(c.held, c.total, c.lastPageFull, c.pageSize);
        EXPECT_EQ(list.nextPage(true), c.more);
        EXPECT_EQ(List(c.pageSize).nextPage(false), 1); // a first page always goes
    }
}

TEST(PagedListTest, AWaitingRequestHoldsBackTheNextPageButNotARefresh) {
    List list(12);
    ASSERT_EQ(list.nextPage(false), 1);
    EXPECT_EQ(list.nextPage(true), std::nullopt); // nothing known yet
    list.onReply(true, 30, records(12), 0);
    ASSERT_EQ(list.nextPage(true), 2);
    EXPECT_EQ(list.nextPage(true), std::nullopt); // page 2 is on its way
    EXPECT_EQ(list.nextPage(false), 1);           // a refresh still goes
    list.onReply(true, 30, records(12), 1);
    EXPECT_EQ(list.nextPage(true), std::nullopt); // the refresh still waits
    list.onReply(true, 30, records(12), 0);
    EXPECT_EQ(list.nextPage(true), 2);
}

TEST(PagedListTest, RepliesReplaceAppendOrChangeNothing) {
    List list(12);
    EXPECT_FALSE(list.received());
    list.nextPage(false);
    list.onReply(false, 30, records(12), 0);
    EXPECT_FALSE(list.received()); // a failure makes no list

    list.nextPage(false);
    list.onReply(true, 30, records(12), 0);
    list.nextPage(true);
    list.onReply(true, 30, records(12), 1);
    EXPECT_EQ(list.records().size(), 24u);
    list.nextPage(true);
    list.onReply(false, 0, {}, 1);
    EXPECT_EQ(list.records().size(), 24u);
    EXPECT_EQ(list.total(), 30);
    list.nextPage(false);
    list.onReply(true, 5, records(5), 0);
    EXPECT_EQ(list.records().size(), 5u);
    EXPECT_FALSE(list.hasMore());
}

TEST(PagedListTest, RemoveAtShiftsLaterRecordsAndRefusesAMissingIndex) {
    auto list = filled(5, 5, false);
    const auto fourth = list.at(3);
    EXPECT_TRUE(list.removeAt(2));
    EXPECT_EQ(list.at(2), fourth);
    EXPECT_EQ(list.total(), 4);
    EXPECT_FALSE(list.removeAt(4));
    EXPECT_EQ(list.at(4), nullptr);
    list.clear();
    EXPECT_FALSE(list.received());
    EXPECT_EQ(list.total(), 0);
}

} // namespace
