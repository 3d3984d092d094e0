/*
 * Checks XRProtocol's static helpers with no server involved. They cover how a session-layer code
 * and a reply dictionary become a result with a message, and how instruction types, debt status
 * bit sets and red-envelope kinds map to and from their wire forms. They also cover the timing
 * statistic, which writes one verbose line and one info line. The converter tests are tables, so a
 * new mapping is one more row. The timing test resets the shared Logger before and after, because
 * it routes output to the console and captures stdout.
 */
#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/RequestResult.h"
#include "core/protocol/XRProtocol.h"
#include "platform/base/RunLoop.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Json = nlohmann::json;

// A nonzero session-layer code becomes the result over any statusCode in the reply, yet the
// reply's statusMessage is still kept, as the -11 row shows. With code 0 the reply's statusCode is
// used, and it is parsed from text too ("12" gives 12). Every row with result 0 expects an empty
// message, and a statusMessage that is not text also gives an empty message.
TEST(XRProtocolResultTest, SessionCodeAndReplyMakeTheResult) {
    const struct {
        const char* name;
        std::int32_t code;
        Json reply;
        std::int32_t result;
        std::string message;
    } cases[] = {
        {"success drops the server's message", 0, {{"statusCode", 0}, {"statusMessage", "成功"}}, 0, ""},
        {"a server status is passed on with its message", 0, {{"statusCode", 7}, {"statusMessage", "余额不足"}}, 7,
         "余额不足"},
        {"a numeric status text counts", 0, {{"statusCode", "12"}, {"statusMessage", "x"}}, 12, "x"},
        {"no status is success", 0, {{"statusMessage", "x"}}, 0, ""},
        {"no reply at all is success", 0, nullptr, 0, ""},
        {"a session-layer code wins over the reply", -11, {{"statusCode", -2}, {"statusMessage", "别处登录"}}, -11,
         "别处登录"},
        {"a transport failure has no message", -5, nullptr, -5, ""},
        {"no network", -2, nullptr, -2, ""},
        {"no reply object", -1, nullptr, -1, ""},
        {"a message that is no text", 0, {{"statusCode", 3}, {"statusMessage", Json::array()}}, 3, ""},
    };
    for (const auto& c : cases) {
        const auto result = XRProtocol::getResult(c.code, c.reply);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->result, c.result) << c.name;
        EXPECT_EQ(result->message, c.message) << c.name;
    }
}

TEST(XRProtocolConverterTest, InstructionTypes) {
    // Types 1, 2 and 3 give C, D and E; 4, 0 and -1 all give A.
    const std::pair<std::int32_t, const char*> cases[] = {{1, "C"}, {2, "D"}, {3, "E"}, {4, "A"}, {0, "A"}, {-1, "A"}};
    for (auto [type, wire] : cases) EXPECT_EQ(XRProtocol::convertProjectInstructionTypeToProtocolType(type), wire);
}

TEST(XRProtocolConverterTest, DebtStatusesToSearchType) {
    // The statuses form a bit set. 1 wins over 4 (1|4 gives 0), while 2 gives 1 alone but 19
    // together with 4. 4 wins over 8 (4|8 gives 20). The empty set and the lone bit 16 both give
    // -1.
    const std::pair<std::uint64_t, std::int64_t> cases[] = {
        {1, 0}, {1 | 4, 0}, {2, 1}, {2 | 4, 19}, {4, 20}, {8, 21}, {4 | 8, 20}, {0, -1}, {16, -1},
    };
    for (auto [statuses, type] : cases) {
        // A fresh capture for each row, so the error check sees only this conversion's log lines.
        LogCapture log;
        EXPECT_EQ(XRProtocol::convertDebtStatusesToXRStatus(statuses), type) << statuses;
        // A set without a known category is logged as an error.
        const std::string logged = log.take();
        EXPECT_EQ(logged.find("[E] Unexpected debt statuses: " + std::to_string(statuses)) != std::string::npos,
                  type == -1)
            << logged;
    }
}

TEST(XRProtocolConverterTest, RedEnvelopeKindsAndWays) {
    // Kind bits 1, 2 and 4 become the way digits 0, 1 and 2, joined by commas, so 1|4 gives "0,2".
    // Parsing "0,2" back gives 1|4 = 5, and no way string gives 0.
    EXPECT_EQ(XRProtocol::convertRedEnvelopeTypeToWay(1 | 4), "0,2");
    EXPECT_EQ(XRProtocol::convertRedEnvelopeTypeToWay(1 | 2 | 4), "0,1,2");
    EXPECT_EQ(XRProtocol::convertRedEnvelopeTypeToWay(0), "");
    EXPECT_EQ(XRProtocol::convertWayToRedEnvelopeTypes(std::string("0,2")), 5);
    EXPECT_EQ(XRProtocol::convertWayToRedEnvelopeTypes(std::nullopt), 0);
    EXPECT_EQ(XRProtocol::convertIntToRedEnvelopeType(1), 2);
    EXPECT_EQ(XRProtocol::convertIntToRedEnvelopeType(-1), 0);
    EXPECT_EQ(XRProtocol::convertStringToRedEnvelopeType(std::string("体验金")), 4);
}

TEST(XRProtocolTimingTest, TimingLineIsWrittenAtVerboseAndInfo) {
    Logger::sharedInstance().resetForTesting();
    QVLog::configOutput(Logger::kOutputConsole, 0);
    // Keeps the time read by statisticInterface fixed, so the end stamp in the expected lines can
    // be written out.
    auto clock = base::RunLoop::main().useTestClock();
    ::testing::internal::CaptureStdout();
    XRProtocol::statisticInterface("login", 1'699'999'999'000);
    // Flushes before stdout is taken, so no queued line is missed.
    Logger::sharedInstance().flush();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Resets again so the console routing does not reach later tests.
    Logger::sharedInstance().resetForTesting();

    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> found;
    while (std::getline(lines, line))
        if (line.find("[http_test]") != std::string::npos) found.push_back(line);
    // Exactly two tagged lines are expected: the verbose one first, then the info one, both with
    // the start stamp followed by the end stamp.
    ASSERT_EQ(found.size(), 2u) << out;
    EXPECT_NE(found[0].find("[V] [http_test] login 1699999999000 1700000000000"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("[I] [http_test] login 1699999999000 1700000000000"), std::string::npos) << found[1];
}

} // namespace
