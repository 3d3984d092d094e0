#include "core/foundation/ConsolePrinter.h"
#include "core/foundation/FileManager.h"
#include "core/foundation/FilePrinter.h"
#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"
#include "tests/support/TimeZoneScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// 2026-12-14 16:30:00.123 at UTC+8 (08:30:00.123 UTC).
const base::WallTime kAfternoonInShanghai =
    base::WallTime(std::chrono::seconds(1797237000)) + std::chrono::milliseconds(123);

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path logsDir() { return FileManager::getLogsDirPath(); }

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(logsDir());
        clock_ = std::make_shared<base::TestClock>(kAfternoonInShanghai);
        logger().resetForTesting(clock_);
    }
    void TearDown() override { logger().resetForTesting(); }

    static Logger& logger() { return Logger::sharedInstance(); }

    // What the console printer writes while `log` runs.
    template <class F>
    static std::string console(F log) {
        ::testing::internal::CaptureStdout();
        log();
        return ::testing::internal::GetCapturedStdout();
    }

    TimeZoneScope zone_{"Asia/Shanghai"};
    std::shared_ptr<base::TestClock> clock_;
};

TEST_F(LoggerTest, LevelLettersIncludeUnknown) {
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "V"}, {1, "D"}, {2, "I"}, {3, "W"}, {4, "E"}, {5, "U"}, {7, "U"}, {-1, "U"}};
    for (auto [level, letter] : cases) EXPECT_EQ(Logger::logLevelToString(level), letter) << level;
}

TEST_F(LoggerTest, LineHasLocalTimeLetterAndMessage) {
    QVLog::configOutput(Logger::kOutputConsole, 0);
    EXPECT_EQ(console([] { QVLog::warning("%s has %d items", "list", 3); }),
              "[2026-12-14 16:30:00:1230] [W] list has 3 items\n");
}

TEST_F(LoggerTest, LevelsBelowThePrintLevelAreDropped) {
    QVLog::configOutput(Logger::kOutputConsole, 2);
    const auto out = console([] {
        QVLog::verbose("v");
        QVLog::debug("d");
        QVLog::info("i");
        QVLog::error("e");
        Logger::sharedInstance().print("seven", 7);
    });
    EXPECT_EQ(out, "[2026-12-14 16:30:00:1230] [I] i\n"
                   "[2026-12-14 16:30:00:1230] [E] e\n"
                   "[2026-12-14 16:30:00:1230] [U] seven\n");
}

TEST_F(LoggerTest, VerboseTextAlwaysReachesTheRawFileUnformatted) {
    QVLog::configOutput(Logger::kOutputConsole, 4);
    const auto out = console([] {
        QVLog::verbose("[http_test] %s %d", "login", 12);
        QVLog::verbose("|next");
        QVLog::info("not raw");
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(readFile(logsDir() / "http_test"), "[http_test] login 12|next");
}

TEST_F(LoggerTest, RawFileStartsOverAtItsCap) {
    logger().resetForTesting(clock_, /*rawFileLimit=*/16);
    QVLog::configOutput(Logger::kOutputFile, 9);
    QVLog::verbose("0123456789");
    QVLog::verbose("abcdef");      // 16 bytes: still fits
    EXPECT_EQ(readFile(logsDir() / "http_test"), "0123456789abcdef");
    QVLog::verbose("X");           // would make 17
    EXPECT_EQ(readFile(logsDir() / "http_test"), "X");
    QVLog::verbose("%s", std::string(40, 'y'));
    EXPECT_EQ(readFile(logsDir() / "http_test"), std::string(16, 'y'));
}

TEST_F(LoggerTest, FirstLineBeforeConfigurationFixesTheConsoleForGood) {
    console([] { QVLog::info("early"); });
    QVLog::configOutput(Logger::kOutputFile, 3);
    EXPECT_EQ(logger().output(), Logger::kOutputConsole);
    EXPECT_EQ(logger().printLevel(), 3); // the level still takes effect
    const auto printers = logger().printers();
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_NE(dynamic_cast<ConsolePrinter*>(printers[0].get()), nullptr);
}

TEST_F(LoggerTest, OutputFixesPrintersOnce) {
    struct Case {
        std::int32_t first, second;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {3, 0, {"console", "file"}},
        {1, 2, {"file"}},
        {2, 3, {"console"}},
        {0, 2, {"console"}}, // 0 leaves the output unfixed
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        logger().resetForTesting(clock_);
        logger().setOutput(c.first);
        logger().setOutput(c.second);
        std::vector<std::string> kinds;
        for (const auto& printer : logger().printers())
            kinds.push_back(dynamic_cast<ConsolePrinter*>(printer.get()) ? "console"
                            : dynamic_cast<FilePrinter*>(printer.get()) ? "file"
                                                                        : "other");
        EXPECT_EQ(kinds, c.kinds) << c.first << " then " << c.second;
    }
}

TEST_F(LoggerTest, DailyFileIsNamedByTheLocalDateOfTheLine) {
    QVLog::configOutput(Logger::kOutputFile, 2);
    QVLog::info("afternoon");
    clock_->advance(8h); // 00:30 the next day, local time
    QVLog::info("after midnight");
    logger().flush();
    EXPECT_EQ(readFile(logsDir() / "2026_12_14.log"), "[2026-12-14 16:30:00:1230] [I] afternoon\n");
    EXPECT_EQ(readFile(logsDir() / "2026_12_15.log"),
              "[2026-12-15 00:30:00:1230] [I] after midnight\n");
}

TEST_F(LoggerTest, MessagesAreMaskedBeforeAnyOutput) {
    QVLog::configOutput(Logger::kOutputConsole, 0);
    const auto out = console([] { QVLog::verbose("GET /p?sessionId=%s&id=%d", "S3CR3T", 7); });
    EXPECT_EQ(out, "[2026-12-14 16:30:00:1230] [V] GET /p?sessionId=***&id=7\n");
    EXPECT_EQ(readFile(logsDir() / "http_test"), "GET /p?sessionId=***&id=7");
}

TEST_F(LoggerTest, MismatchedFormatLogsTheFormatItself) {
    QVLog::configOutput(Logger::kOutputConsole, 0);
    EXPECT_EQ(console([] { QVLog::info("%d items", "many"); }),
              "[2026-12-14 16:30:00:1230] [I] %d items\n");
}

TEST_F(LoggerTest, LinesFromManyThreadsStayWhole) {
    QVLog::configOutput(Logger::kOutputFile, 2);
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) QVLog::info("thread %d line %d %s", t, i, std::string(64, 'x'));
        });
    for (auto& thread : threads) thread.join();
    logger().flush();

    std::ifstream in(logsDir() / "2026_12_14.log");
    const std::regex shape(R"(\[2026-12-14 16:30:00:1230\] \[I\] thread (\d) line (\d+) x{64})");
    std::vector<int> next(kThreads, 0); // each thread's lines keep their order
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
        EXPECT_EQ(std::stoi(match[2]), next[std::stoi(match[1])]++);
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

class FilePrinterCleanUpTest : public LoggerTest {};

TEST_F(FilePrinterCleanUpTest, RemovesDatedLogsOlderThanThreeDays) {
    fs::create_directories(logsDir() / "older");
    const char* const files[] = {
        "2026_12_10.log",        // four days back
        "2026_12_11.log",        // three days and 16.5 hours back
        "2026_12_12.log",        // two days back
        "2026_12_13",            // no extension, yesterday
        "older/2026_12_01.log",  // in a subfolder
        "http_test",
        "notes.txt",
        "2026_13_40.log",        // not a date
        "2026-12-01.log",        // another pattern
    };
    for (const char* name : files) std::ofstream(logsDir() / name) << "x";

    FilePrinter printer(clock_);
    printer.flush();

    std::vector<std::string> left = *FileManager::subDirs(logsDir());
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre("2026-12-01.log", "2026_12_12.log", "2026_12_13",
                                  "2026_12_14.log", "2026_13_40.log", "http_test", "notes.txt", "older"));
}

} // namespace
