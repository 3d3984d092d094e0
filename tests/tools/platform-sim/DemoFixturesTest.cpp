/*
 * Checks the demo fixtures the way a client uses them, straight through a FixtureStore with no
 * server running. The paged lists are walked page by page and must end on a short page, with as
 * many entries as every page's totalrows reports and no entry twice. Every listed loan and debt
 * must open a detail reply that agrees with its list entry, and the verification-code commands
 * must accept the demo code alone. SetUp loads the store before each test, and walk() is the
 * paging loop the first two tests share.
 */
#include "tools/platform-sim/FixtureStore.h"

#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The demo data as a client pages through it and opens what it lists.

namespace {

using nlohmann::json;
using sim::FixtureStore;

class DemoFixturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> skipped;
        // load() returns how many fixtures it took and appends each file it could not parse to
        // skipped; zero taken fails the test here, before any lookup runs.
        ASSERT_GT(store_.load(sim::SimHarness::demoFixturesFolder(), &skipped), 0u);
        // The streamed message is only evaluated when the expectation fails, so front() is only
        // reached when skipped holds at least one name.
        EXPECT_TRUE(skipped.empty()) << skipped.front();
    }

    json reply(const std::string& command, const json& params) const {
        const auto found = store_.replyFor(command, params);
        // A command or parameter set with no matching fixture gives a null json.
        return found ? *found : json();
    }

    // Every entry of a paged list, asked page by page as the client asks
    // them: on while a page is full.
    std::vector<json> walk(const std::string& command, json params, int size, const std::string& key,
                           int* total) const {
        std::vector<json> items;
        *total = -1;
        // The bound of 49 pages stops a list that never returns a short page.
        for (int page = 1; page < 50; ++page) {
            params["pageno"] = page;
            params["pagesize"] = size;
            const json got = reply(command, params);
            EXPECT_EQ(got.value("statusCode", -1), 0) << command << " page " << page;
            const int rows = got.value("totalrows", -1);
            // The first page's totalrows becomes the total, and every later page must report the
            // same number.
            if (*total < 0) *total = rows;
            EXPECT_EQ(rows, *total) << command << " page " << page;
            const json list = got.value(key, json::array());
            items.insert(items.end(), list.begin(), list.end());
            // A page shorter than size ends the walk. A list of exactly 20 entries at size 10
            // takes three requests, and the third is answered with an empty page.
            if (static_cast<int>(list.size()) < size) break;
        }
        return items;
    }

    FixtureStore store_;
};

TEST_F(DemoFixturesTest, PagedListsEndWithAShortPageAtTheirTotal) {
    struct Case {
        const char* command;
        json params;
        int size;
        const char* key;
        // A lower bound, so the demo data may grow without breaking the test.
        int atLeast; // entries the demo promises
    } const cases[] = {
        {"searchInvestList", {{"isindex", 1}, {"searchname", 50}, {"searchtype", 0}}, 10, "investList", 72},
        {"searchInvestListByLoanid", {{"loanid", 1011}}, 10, "investList", 21},
        {"searchDebtList", {{"searchname", 50}, {"searchtype", 1}}, 10, "debtList", 11},
        {"searchMyInvestList", {{"searchtype", 1}}, 12, "investList", 1},
        {"searchMyInvestList", {{"searchtype", 2}}, 12, "investList", 13},
        {"searchMyInvestList", {{"searchtype", 3}}, 12, "investList", 1},
        {"searchMyDebtList", {{"searchtype", 0}}, 12, "debtList", 13},
        {"searchMyDebtList", {{"searchtype", 19}}, 12, "debtList", 1},
        {"searchMyDebtList", {{"searchtype", 21}}, 12, "debtList", 1},
        {"searchMoneyRecordList", {{"recordtype", 0}, {"timetype", 4}}, 12, "moneyRecordList", 13},
        {"searchMoneyRecordList", {{"recordtype", 230}, {"timetype", 4}}, 12, "moneyRecordList", 13},
        {"searchMoneyRecordList", {{"recordtype", -1}, {"timetype", 4}}, 12, "moneyRecordList", 1},
        {"getRedMoneyList", {{"redtype", 20}}, 12, "redMoneyList", 1},
        {"getRedMoneyList", {{"redtype", 50}}, 12, "redMoneyList", 13},
        {"getScoreList", json::object(), 12, "scoreList", 13},
        {"getCompanyNotice", {{"type", 0}, {"id", 0}}, 12, "companyNoticeList", 1},
        {"getCompanyNotice", {{"type", 1}, {"id", 0}}, 12, "companyNoticeList", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.params.dump());
        int total = 0;
        const auto items = walk(c.command, c.params, c.size, c.key, &total);
        // The entries gathered over all pages must add up to the total the pages reported.
        EXPECT_EQ(static_cast<int>(items.size()), total);
        EXPECT_GE(total, c.atLeast);
        std::set<std::string> distinct;
        // Entries are compared by their dumped text, so two entries that are identical in every
        // field count once and fail the check below.
        for (const auto& item : items) distinct.insert(item.dump());
        EXPECT_EQ(distinct.size(), items.size()) << "an entry comes twice";
    }
}

TEST_F(DemoFixturesTest, EveryListedLoanAndDebtOpensItsOwnDetail) {
    int total = 0;
    // Only the loans listed with isindex 1 are opened, at a page size of 10.
    const auto loans = walk("searchInvestList", {{"isindex", 1}}, 10, "investList", &total);
    std::set<int> statuses;
    for (const auto& loan : loans) {
        const int id = loan.value("loanid", 0);
        SCOPED_TRACE(id);
        const json detail = reply("searchLoanDetail", {{"loanid", id}});
        EXPECT_EQ(detail.value("loanid", 0), id);
        EXPECT_EQ(detail.value("title", ""), loan.value("title", "?"));
        EXPECT_EQ(detail.value("status", 0), loan.value("status", -1));
        statuses.insert(loan.value("status", 0));
    }
    // The statuses seen across all listed loans must be exactly this set: each one appears at
    // least once and no other does.
    EXPECT_EQ(statuses, (std::set<int>{300, 301, 302, 400, 500, 600}));

    for (const auto& debt : walk("searchDebtList", json::object(), 10, "debtList", &total)) {
        const int id = debt.value("debtid", 0);
        SCOPED_TRACE(id);
        const json detail = reply("searchDebtDetail", {{"debtid", id}});
        EXPECT_EQ(detail.value("loanid", 0), debt.value("loanid", -1));
        EXPECT_EQ(detail.value("loantitle", ""), debt.value("title", "?"));
    }
}

// The verification code of the demo is 123456 (the README names it): the
// code requests answer with it, and registration and reset take it alone.
TEST_F(DemoFixturesTest, RegistrationAndResetTakeTheDemoCode) {
    // The register code comes back in vfcode, while the reset code comes back in statusMessage.
    EXPECT_EQ(reply("getVfcodeForRegister", {{"phonenumber", "13900000000"}, {"sessionId", ""}}).value("vfcode", ""),
              "123456");
    EXPECT_EQ(reply("getVfcodeForResetPassword", {{"phonenumber", "13800000000"}}).value("statusMessage", ""),
              "123456");
    struct Case {
        const char* command;
        const char* code;
        int status;
    } const cases[] = {
        {"register", "123456", 0},
        {"register", "654321", 7},
        {"resetPassword", "123456", 0},
        {"resetPassword", "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.code);
        // Both commands get the same phone number and password, so only the code decides the
        // status: a wrong or empty code gives 7 and a fixed message.
        const json got = reply(c.command, {{"phonenumber", "13900000000"}, {"password", "x"}, {"vfcode", c.code}});
        EXPECT_EQ(got.value("statusCode", -1), c.status);
        if (c.status != 0) {
            EXPECT_EQ(got.value("statusMessage", ""), "验证码错误");
        }
    }
}

} // namespace
