/*
 * Checks how QVStatsEvent and QVStatsAppInfo turn into their JSON bodies and text forms, using one
 * helper that fills every event field except param with fixed values.
 */
#include "core/foundation/stats/QVStatsAppInfo.h"
#include "core/foundation/stats/QVStatsEvent.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;

// eventId is never set here, yet the bodies show 4, so that value is the record's own default.
QVStatsEvent eventWith(std::optional<Json> param) {
    QVStatsEvent event;
    event.sessId = "uuid#1700000000000";
    event.userId = "42";
    event.timestamp = 1700000000123;
    event.pageId = 104;
    event.controlId = 1;
    event.param = std::move(param);
    return event;
}

TEST(QVStatsEventTest, BodyCarriesTheRecordAndNoCommandOrSession) {
    // The body holds exactly these six keys, with timestamp as an unsigned 64-bit number. param is
    // left out when it is unset.
    EXPECT_EQ(eventWith(std::nullopt).toDictionary(), (Json{{"sessId", "uuid#1700000000000"},
                                                            {"userId", "42"},
                                                            {"timestamp", 1700000000123ull},
                                                            {"pageId", 104},
                                                            {"eventId", 4},
                                                            {"controlId", 1}}));
}

// param becomes compact JSON text with every blank removed, even blanks inside string values, so
// "a b  c" becomes "abc".
TEST(QVStatsEventTest, ParamIsCompactJsonTextWithoutAnyBlank) {
    const struct {
        Json param;
        std::string text;
    } cases[] = {
        {{{"loanId", 12}}, R"({"loanId":12})"},
        {{{"name", "a b  c"}}, R"({"name":"abc"})"},
        {{{"loanId", 12}, {"title", "新 手 标"}}, R"({"loanId":12,"title":"新手标"})"},
        {Json::object(), "{}"},
    };
    for (const auto& c : cases) {
        const auto body = eventWith(c.param).toDictionary();
        ASSERT_TRUE(body.contains("param")) << c.text;
        EXPECT_EQ(body["param"], c.text);
    }
}

TEST(QVStatsEventTest, TextFormListsKeysAndValues) {
    // toString lists the keys alphabetically as key = value, each followed by a comma and a space.
    // Strings are unquoted and param appears as its compact text.
    EXPECT_EQ(eventWith(Json{{"loanId", 12}}).toString(),
              R"({controlId = 1, eventId = 4, pageId = 104, param = {"loanId":12}, sessId = uuid#1700000000000, )"
              R"(timestamp = 1700000000123, userId = 42, })");
}

TEST(QVStatsAppInfoTest, BodyHasTheDeviceAppAndNetworkUnderTheirWireKeys) {
    QVStatsAppInfo info;
    info.sessId = "uuid#1";
    info.uuid = "uuid";
    info.model = "PC";
    info.osVer = "6.1";
    info.root = true;
    info.appVer = "2.3.0";
    info.timestamp = 1700000000000;
    info.netType = 1;
    info.opType = 4;
    const Json body = info.toDictionary();
    // Some fields are renamed on the wire, uuid as imei and opType as sim. brand, os, ip and
    // channel are fixed values that no field of the record sets.
    EXPECT_EQ(body, (Json{{"sessId", "uuid#1"},
                          {"imei", "uuid"},
                          {"brand", "Apple"},
                          {"model", "PC"},
                          {"os", "iOS"},
                          {"osVer", "6.1"},
                          {"ip", ""},
                          {"root", true},
                          {"appVer", "2.3.0"},
                          {"channel", "AppStore"},
                          {"timestamp", 1700000000000ull},
                          {"netType", 1},
                          {"sim", 4}}));
    // root must stay a JSON boolean in the body, while toString prints it as 1.
    EXPECT_TRUE(body["root"].is_boolean());
    EXPECT_NE(info.toString().find("root = 1, "), std::string::npos);
}

} // namespace
