/*
 * Tests FixtureStore's naming and lookup rules on a temporary folder. A command has a plain file,
 * variants named command@key=value,key=value, per-session files under sessions/<id>, and variants
 * added in code with add(). SetUp writes the shared files before each test, among them one file
 * that is not valid JSON and one that is not a .json file.
 */
#include "tools/platform-sim/FixtureStore.h"

#include "platform/base/AppFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nlohmann::json;
using sim::FixtureStore;

class FixtureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder lives under the app's temporary folder, and SetUp writes its files again
        // before each test.
        folder_ = base::AppFolders::tmp() / "fixtures";
        std::filesystem::create_directories(folder_);
        write("searchInvestList.json", R"({"which": "plain"})");
        write("searchInvestList@isindex=0.json", R"({"which": "recommended"})");
        write("searchInvestList@isindex=1,pageno=2.json", R"({"which": "page 2"})");
        write("searchInvestList@title=新手.json", R"({"which": "text"})");
        // The broken file is reported as skipped, while notes.txt is neither loaded nor reported.
        write("broken.json", "{not json");
        write("notes.txt", "ignored");
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

    std::filesystem::path folder_;
};

TEST_F(FixtureStoreTest, LoadsEveryJsonFixtureAndNamesTheBrokenOnes) {
    FixtureStore store;
    std::vector<std::string> skipped;
    // Four .json files parse, so four are loaded and only the broken one is named.
    EXPECT_EQ(store.load(folder_, &skipped), 4u);
    EXPECT_EQ(skipped, std::vector<std::string>{"broken.json"});
    EXPECT_EQ(store.size(), 4u);
}

TEST_F(FixtureStoreTest, TheMostSpecificMatchingVariantWins) {
    FixtureStore store;
    store.load(folder_);
    struct Case {
        json params;
        const char* which;
    };
    // No variant names pageno 1, so the isindex=0 variant matches the first case. Values given as
    // text match like numbers, and parameters that match no variant fall back to the plain file,
    // as null parameters do.
    const Case cases[] = {
        {json{{"isindex", 0}, {"pageno", 1}}, "recommended"},
        {json{{"isindex", 1}, {"pageno", 2}}, "page 2"},
        {json{{"isindex", "1"}, {"pageno", "2"}}, "page 2"},
        {json{{"isindex", 1}, {"pageno", 3}}, "plain"},
        {json{{"title", "新手"}}, "text"},
        {json(nullptr), "plain"},
    };
    for (const Case& c : cases) {
        const auto reply = store.replyFor("searchInvestList", c.params);
        ASSERT_TRUE(reply) << c.params;
        EXPECT_EQ((*reply)["which"], c.which) << c.params;
    }
    // No file exists for login, so there is no reply at all rather than an empty one.
    EXPECT_FALSE(store.replyFor("login", json::object()));
}

// A user's own files answer his session's requests, and only his: the
// common files answer the others, and the commands he has no file for.
TEST_F(FixtureStoreTest, ASessionsOwnFilesAnswerItsRequestsAlone) {
    std::filesystem::create_directories(folder_ / "sessions" / "s2");
    write("getUserScore.json", R"({"which": "common"})");
    write("sessions/s2/getUserScore.json", R"({"which": "own"})");
    write("sessions/s2/searchInvestList@isindex=0.json", R"({"which": "own recommended"})");
    FixtureStore store;
    std::vector<std::string> skipped;
    // Seven fixtures: the four from SetUp, the common getUserScore, and the two under sessions/s2.
    EXPECT_EQ(store.load(folder_, &skipped), 7u);
    struct Case {
        const char* command;
        json params;
        const char* which; // null: no reply
    };
    // s2 has its own searchInvestList variant, so its page-2 request gets no reply even though a
    // common file matches it. An empty or different session gets the common files.
    const Case cases[] = {
        {"getUserScore", json{{"sessionId", "s2"}}, "own"},
        {"getUserScore", json{{"sessionId", "s1"}}, "common"},
        {"getUserScore", json::object(), "common"},
        {"searchInvestList", json{{"sessionId", "s2"}, {"isindex", 0}}, "own recommended"},
        {"searchInvestList", json{{"sessionId", "s2"}, {"isindex", 1}, {"pageno", 2}}, nullptr},
        {"searchInvestList", json{{"sessionId", "s1"}, {"isindex", 0}}, "recommended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.params.dump());
        const auto reply = store.replyFor(c.command, c.params);
        ASSERT_EQ(reply.has_value(), c.which != nullptr);
        if (reply) {
            EXPECT_EQ((*reply)["which"], c.which);
        }
    }
}

TEST(FixtureStore, AVariantWithoutAPlainFallbackAnswersOnlyItsMatches) {
    FixtureStore store;
    // The variant's value is given as text and is matched below by the number 2.
    store.add("getInviteCode", json{{"code", "share"}}, {{"type", "2"}});
    EXPECT_TRUE(store.replyFor("getInviteCode", json{{"type", 2}}));
    // No plain file exists for this command, so parameters that miss the variant get nothing.
    EXPECT_FALSE(store.replyFor("getInviteCode", json{{"type", 1}}));
    // Adding the same command with the same variant parameters replaces the earlier reply rather
    // than adding a second one.
    store.add("getInviteCode", json{{"code", "again"}}, {{"type", "2"}}); // replaces
    EXPECT_EQ((*store.replyFor("getInviteCode", json{{"type", 2}}))["code"], "again");
}

} // namespace
