/*
 * Tests RedEnvelopeTypes' mapping between the way numbers 0, 1 and 2 and the flags 1, 2 and 4. It
 * covers single numbers, comma-separated lists and flag sets in the reverse direction. Unknown
 * ways read as no flag and are logged, which LogCapture reads back.
 */
#include "core/models/records/RedEnvelopeTypes.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(RedEnvelopeTypesTest, WayNumberToKind) {
    // Each known way w maps to 1 << w, while 3 and -1 map to 0.
    const std::vector<std::pair<std::int32_t, std::int64_t>> cases = {{0, 1}, {1, 2}, {2, 4}, {3, 0}, {-1, 0}};
    for (const auto& [way, kind] : cases) EXPECT_EQ(RedEnvelopeTypes::convertIntToRedEnvelopeType(way), kind) << way;
}

TEST(RedEnvelopeTypesTest, UnknownWayNumberIsWarnedAbout) {
    LogCapture log;
    EXPECT_EQ(RedEnvelopeTypes::convertIntToRedEnvelopeType(-1), 0);
    EXPECT_NE(log.text().find("Unknown red envelope way: -1"), std::string::npos);
}

TEST(RedEnvelopeTypesTest, WayListToKinds) {
    struct Case {
        std::optional<std::string> ways;
        std::int64_t kinds;
    };
    // Entries are trimmed and ORed in any order, so "0,2" gives 1|4 = 5; empty entries, unknown
    // numbers and non-numbers add nothing, and a missing list gives 0.
    const std::vector<Case> cases = {
        {"0,2", 5},  {"1", 2},   {"0,1,2", 7}, {"2,0", 5}, {" 1 , 2", 6}, {"2,", 4},
        {",,", 0},   {"3", 0},   {"0,3", 1},   {"x,1", 2}, {"-1", 0},     {"", 0},
        {std::nullopt, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedEnvelopeTypes::convertWayToRedEnvelopeTypes(c.ways), c.kinds) << c.ways.value_or("(nil)");
}

TEST(RedEnvelopeTypesTest, UnknownWaysInAListAreWarnedAbout) {
    LogCapture log;
    // 7 and x are each warned about by name, while the 0 still yields flag 1.
    EXPECT_EQ(RedEnvelopeTypes::convertWayToRedEnvelopeTypes("0,7,x"), 1);
    const std::string text = log.text();
    EXPECT_NE(text.find("Unknonw way: 7"), std::string::npos);
    EXPECT_NE(text.find("Unknonw way: x"), std::string::npos);
}

TEST(RedEnvelopeTypesTest, KindsToWayList) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {1 | 4, "0,2"}, {7, "0,1,2"}, {2, "1"}, {6, "1,2"}, {0, ""}, {8, ""}, {-1, "0,1,2"},
    };
    for (const auto& [kinds, ways] : cases)
        EXPECT_EQ(RedEnvelopeTypes::convertRedEnvelopeTypeToWay(kinds), ways) << kinds;
}

} // namespace
