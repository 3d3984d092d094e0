/*
 * Tests FundsFlowPeriod, the simulator's period filter for the funds flow command, over the demo
 * data. firstDay maps a timetype and today's date to the first day of the period, or to nullopt
 * when the timetype names no period or the date cannot be read. reply keeps the demo store's
 * entries from that day up to today and pages them again with the period's own total. The last
 * test sends the command over HTTP to a SimHarness and sees both the filtered period and the whole
 * list served from fixtures. Today is passed in explicitly, so the expected totals never depend on
 * the clock.
 */
#include "tools/platform-sim/FundsFlowPeriod.h"

#include "platform/base/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The funds flow's period filter of the simulator, over the demo data.

namespace {

using nlohmann::json;
using sim::FundsFlowPeriod;
using namespace std::chrono_literals;

TEST(FundsFlowPeriod, FirstDayOfEachPeriod) {
    struct Case {
        std::int64_t timeType;
        std::string today;
        std::optional<std::string> first;
    };
    // Timetype 0 goes back seven days; 1, 2 and 3 go back one, two and three months to the same
    // day of the month. Timetypes 4, 5 and -1 have no first day, and neither does a date with
    // month 13 or an empty date.
    const Case cases[] = {
        {0, "2016-11-11", "2016-11-04"}, {1, "2016-11-11", "2016-10-11"}, {2, "2016-11-11", "2016-09-11"},
        {3, "2016-11-11", "2016-08-11"}, {4, "2016-11-11", std::nullopt}, {5, "2016-11-11", std::nullopt},
        {-1, "2016-11-11", std::nullopt},
        {0, "2016-03-03", "2016-02-25"}, // across a month end
        {3, "2016-05-31", "2016-02-29"}, // the shorter month's last day
        {1, "2016-01-15", "2015-12-15"}, // across a year
        {1, "2016-13-01", std::nullopt}, {1, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FundsFlowPeriod::firstDay(c.timeType, c.today), c.first) << c.timeType << " " << c.today;
    }
}

class FundsFlowPeriodReplies : public ::testing::Test {
protected:
    // Loads the demo fixtures; if none load, every test of this fixture stops here.
    void SetUp() override { ASSERT_GT(store.load(sim::SimHarness::demoFixturesFolder()), 0u); }

    // Every entry of the period, page after page as the client asks them.
    std::vector<json> walk(json params, int* total) {
        std::vector<json> entries;
        for (int page = 1; page < 50; ++page) {
            params["pageno"] = page;
            params["pagesize"] = 12;
            // The date is fixed, so the period's first day and the totals below stay the same on
            // every run.
            const auto reply = FundsFlowPeriod::reply(store, params, "2016-11-11");
            EXPECT_TRUE(reply);
            if (!reply) break;
            *total = reply->value("totalrows", -1);
            const json list = reply->value(FundsFlowPeriod::listKey, json::array());
            entries.insert(entries.end(), list.begin(), list.end());
            // A page shorter than the page size of 12 ends the walk; a failed reply ends it too.
            if (list.size() < 12) break;
        }
        return entries;
    }

    sim::FixtureStore store;
};

// Each period keeps the entries of its days and pages them to a last short
// page with the period's own total.
TEST_F(FundsFlowPeriodReplies, APeriodKeepsItsDaysAndPagesThemAgain) {
    struct Case {
        json params;
        int total;
        std::string first;
    };
    // A total of -1 skips the exact count for that case and checks only that the pages agree with
    // themselves.
    const Case cases[] = {
        {{{"recordtype", 0}, {"timetype", 0}}, 10, "2016-11-04"},
        {{{"recordtype", 0}, {"timetype", 2}}, 64, "2016-09-11"},
        {{{"recordtype", "0"}, {"timetype", "3"}}, 85, "2016-08-11"}, // numbers as text
        {{{"recordtype", 230}, {"timetype", 1}}, -1, "2016-10-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        int total = -2;
        const auto entries = walk(c.params, &total);
        if (c.total >= 0) {
            EXPECT_EQ(total, c.total);
        }
        EXPECT_EQ(static_cast<int>(entries.size()), total);
        EXPECT_GT(total, 0);
        for (const json& entry : entries) {
            // The first ten characters of createtime are taken as the day; comparing them as
            // strings orders them by date because the form is year-month-day.
            const std::string day = entry.value("createtime", "").substr(0, 10);
            EXPECT_GE(day, c.first);
            EXPECT_LE(day, "2016-11-11");
            // With recordtype 230 the period keeps only entries of that type.
            if (c.params["recordtype"] == 230) {
                EXPECT_EQ(entry.value("recordtype", 0), 230);
            }
        }
    }
}

TEST_F(FundsFlowPeriodReplies, TheWholePeriodAndPagesPastTheEnd) {
    // Timetype 4 or no timetype gives no filtered reply, which leaves the whole list to the
    // fixtures.
    EXPECT_FALSE(FundsFlowPeriod::reply(store, {{"recordtype", 0}, {"timetype", 4}}, "2016-11-11"));
    EXPECT_FALSE(FundsFlowPeriod::reply(store, {{"recordtype", 0}}, "2016-11-11"));
    // The period holds 10 entries, so at size 12 they all fit on page 1. Pages 2 and the largest
    // 64-bit number are past the end and return empty lists, while -3 and "x" are answered as page
    // 1.
    for (json page : {json(2), json(9223372036854775807LL), json(-3), json("x")}) {
        const auto reply = FundsFlowPeriod::reply(
            store, {{"recordtype", 0}, {"timetype", 0}, {"pageno", page}, {"pagesize", 12}}, "2016-11-11");
        ASSERT_TRUE(reply) << page;
        EXPECT_EQ(reply->value("totalrows", -1), 10);
        const bool firstPage = page == json(-3) || page == json("x");
        EXPECT_EQ(reply->at(FundsFlowPeriod::listKey).size(), firstPage ? 10u : 0u) << page;
    }
    sim::FixtureStore empty;
    // An empty store gives no reply even for a valid period.
    EXPECT_FALSE(FundsFlowPeriod::reply(empty, {{"timetype", 0}}, "2016-11-11"));
}

// The simulator answers a period through the filter and the whole list from
// its fixtures.
TEST(FundsFlowPeriodServed, TheSimulatorFiltersThePeriod) {
    // Plain HTTP on host type 0, with the demo fixtures loaded into the simulator.
    sim::SimHarness sim({.demoFixtures = true});
    net::HttpSession session(net::TrustPolicy::system());
    auto ask = [&](int timeType) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = sim.commandUrl(FundsFlowPeriod::command);
        request.body = json{{"recordtype", 0}, {"timetype", timeType}, {"pageno", 1}, {"pagesize", 12}}.dump();
        request.setHeader("Content-Type", "application/json");
        std::optional<net::HttpResponse> response;
        session.dataTask(request, [&](net::HttpResponse r) { response = std::move(r); });
        // Runs the main queue until the response arrives or the default bound passes.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return response.has_value(); }));
        // Parses with exceptions turned off, and reads totalrows from the parsed body.
        return json::parse(response ? response->body : "", nullptr, false).value("totalrows", -1);
    };
    EXPECT_EQ(ask(0), 10);
    // Timetype 4 is not filtered, so the whole demo list's total is served from the fixtures.
    EXPECT_EQ(ask(4), 122);
}

} // namespace
