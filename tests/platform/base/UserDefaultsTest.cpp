/*
 * Checks base::UserDefaults, a key-value store kept as a JSON object in one file. Setters write
 * the whole file and report success, getters return optionals, and a store reads the file when it
 * is constructed or reloaded. Each test gets its own folder named after the test. A local
 * LogCapture collects error-level platform log lines so tests can count them. The cases cover
 * typed round trips, conversions, refused values, file mode, recovery from unreadable files,
 * failed and interrupted writes, and reload.
 */
#include "platform/base/UserDefaults.h"

#include "platform/base/AppFolders.h"
#include "platform/base/PlatformLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using base::UserDefaults;
using ::testing::HasSubstr;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes exactly as written, so they can be compared with what was
    // stored.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) {
    // trunc replaces earlier content, and the temporary stream flushes and closes at the end of
    // the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Collects what the platform logs while it lives.
class LogCapture {
public:
    LogCapture() {
        // The mutex guards errors_ between the sink and errors(). Only error-level lines are kept.
        base::PlatformLog::setSink([this](base::PlatformLog::Level level, std::string_view message) {
            std::lock_guard lock(mutex_);
            if (level == base::PlatformLog::Level::error) errors_.emplace_back(message);
        });
    }
    // An empty sink on destruction keeps the lambda, which captures this, from being called after
    // the object is gone.
    ~LogCapture() { base::PlatformLog::setSink({}); }
    std::vector<std::string> errors() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> errors_;
};

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test name, cleared first, so leftovers from an earlier run cannot affect
        // the test.
        folder = base::AppFolders::tmp() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "defaults.json";
    }
    // File names only, so tests compare against bare names such as defaults.json.
    std::vector<fs::path> filesInFolder() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename());
        return out;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartWithTheirKinds) {
    {
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.setString("text", "中文 text"));
        EXPECT_TRUE(defaults.setBool("flag", true));
        // INT64 min only comes back exactly if integers are stored without passing through a
        // double.
        EXPECT_TRUE(defaults.setInteger("whole", std::numeric_limits<std::int64_t>::min()));
        EXPECT_TRUE(defaults.setNumber("number", 2.5));
        EXPECT_TRUE(defaults.setString("gone", "x"));
        EXPECT_TRUE(defaults.remove("gone"));
    }
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.string("text"), "中文 text");
    EXPECT_EQ(reopened.boolean("flag"), true);
    EXPECT_EQ(reopened.integer("whole"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(reopened.number("number"), 2.5);
    EXPECT_FALSE(reopened.contains("gone"));
    EXPECT_EQ(reopened.string("gone"), std::nullopt);
}

TEST_F(UserDefaultsTest, GettersConvertFlagsAndNumbersButNeverTexts) {
    // huge is the largest unsigned 64-bit value, beyond the int64 range.
    writeFile(file, R"({"t": true, "zero": 0, "big": 1e300, "neg": -2.9, "huge": 18446744073709551615,
                        "text": "1", "list": [1], "null": null})");
    UserDefaults defaults(file);
    struct Case {
        const char* key;
        std::optional<bool> flag;
        std::optional<std::int64_t> whole;
        std::optional<double> number;
        std::optional<std::string> text;
    };
    // Flags and numbers convert both ways: true reads as 1 and 1.0, any nonzero number is true,
    // 1e300 and huge clamp to INT64 max, and -2.9 truncates to -2. Texts read only as strings, and
    // lists, null and missing keys read as nothing.
    const Case cases[] = {
        {"t", true, 1, 1.0, std::nullopt},
        {"zero", false, 0, 0.0, std::nullopt},
        {"big", true, std::numeric_limits<std::int64_t>::max(), 1e300, std::nullopt},
        {"neg", true, -2, -2.9, std::nullopt},
        {"huge", true, std::numeric_limits<std::int64_t>::max(), 18446744073709551615.0, std::nullopt},
        {"text", std::nullopt, std::nullopt, std::nullopt, "1"},
        {"list", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"missing", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.boolean(c.key), c.flag);
        EXPECT_EQ(defaults.integer(c.key), c.whole);
        EXPECT_EQ(defaults.number(c.key), c.number);
        EXPECT_EQ(defaults.string(c.key), c.text);
    }
    // Values of kinds the store does not write are kept through a write.
    ASSERT_TRUE(defaults.setBool("t", false));
    // The write of t rewrote the file, and the list and the null must have survived it.
    UserDefaults reopened(file);
    EXPECT_TRUE(reopened.contains("list"));
    EXPECT_TRUE(reopened.contains("null"));
}

TEST_F(UserDefaultsTest, RefusesWhatTheFileCannotHoldAndKeepsTheOldValue) {
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.setString("key", "old"));
    LogCapture log;
    // Invalid UTF-8 in a value or a key, infinity and NaN cannot be stored as JSON. Each attempt
    // is refused with one error, and neither memory nor the file changes.
    EXPECT_FALSE(defaults.setString("key", std::string("bad \xff utf-8")));
    EXPECT_FALSE(defaults.setString(std::string("\xc3"), "value"));
    EXPECT_FALSE(defaults.setNumber("key", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(defaults.setNumber("key", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(defaults.string("key"), "old");
    EXPECT_EQ(log.errors().size(), 4u);
    EXPECT_EQ(UserDefaults(file).string("key"), "old");
}

TEST_F(UserDefaultsTest, TheFileIsPrivateToTheUser) {
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.setString("key", "value"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the owner's read and write bits may be set.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsSetAsideWithAnErrorAndTheStoreStartsEmpty) {
    // Empty text, truncated JSON, a JSON array, a bare JSON string and binary bytes: none of them
    // is a JSON object.
    const std::string contents[] = {"", "{\"key\": \"unterminated", "[\"not\", \"an object\"]", "\"text\"",
                                    std::string("\x89PNG\r\n\x1a\n\0\0", 10)};
    for (const auto& content : contents) {
        SCOPED_TRACE(::testing::PrintToString(content));
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeFile(file, content);

        LogCapture log;
        UserDefaults defaults(file);
        EXPECT_FALSE(defaults.contains("key"));
        ASSERT_EQ(log.errors().size(), 2u); // what is wrong, and where the file went
        EXPECT_THAT(log.errors()[1], HasSubstr("set the unreadable file aside"));

        const auto files = filesInFolder();
        ASSERT_EQ(files.size(), 1u);
        // The set-aside file's name starts with defaults.json.corrupt-, and its content is
        // unchanged.
        EXPECT_THAT(files[0].string(), ::testing::StartsWith("defaults.json.corrupt-"));
        EXPECT_EQ(readFile(folder / files[0]), content);

        // The next write starts a good file and leaves the set-aside one alone.
        ASSERT_TRUE(defaults.setString("key", "fresh"));
        EXPECT_EQ(UserDefaults(file).string("key"), "fresh");
        EXPECT_EQ(readFile(folder / files[0]), content);
    }
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsTheLastGoodFileAndALaterWriteCatchesUp) {
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.setString("kept", "last good"));
    const std::string good = readFile(file);

    // The kernel refuses to grow any file past the limit: the write of the
    // new file fails part way, as on a full disk.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the limit makes the write fail instead of killing the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // Room for the current file plus 64 bytes, far less than the 64 KiB value needs.
    tight.rlim_cur = good.size() + 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool failedWrite;
    std::vector<std::string> errors;
    {
        LogCapture log;
        failedWrite = !defaults.setString("big", std::string(64 * 1024, 'x'));
        errors = log.errors();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restoring the limit and the handler before any assertion means a failed ASSERT cannot leave
    // them in place.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failedWrite);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("the previous file is kept"));
    EXPECT_EQ(readFile(file), good);
    EXPECT_EQ(filesInFolder(), std::vector<fs::path>{"defaults.json"}); // no temporary left behind
    EXPECT_EQ(defaults.string("big")->size(), 64u * 1024); // memory keeps the change

    // With room again, the next write stores everything, even an unchanged value.
    ASSERT_TRUE(defaults.setString("kept", "last good"));
    // The unchanged value still caused a full write, so the reopened file now holds big as well.
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.string("kept"), "last good");
    EXPECT_EQ(reopened.string("big")->size(), 64u * 1024);
}

// A writer killed at an arbitrary point (here: while it rewrites a large file
// in a loop) leaves one complete generation, never a torn file.
TEST_F(UserDefaultsTest, AWriterKilledMidWriteLeavesACompleteFile) {
    // A 4 MiB payload makes each write long, so the kill is likely to land in the middle of one.
    constexpr std::size_t size = 4 * 1024 * 1024;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        UserDefaults defaults(file);
        // The child loops forever and sends one byte down the pipe after each generation. It exits
        // only if that pipe write fails.
        for (int generation = 0;; ++generation) {
            defaults.setInteger("generation", generation);
            defaults.setString("payload", std::string(size, static_cast<char>('a' + generation % 26)));
            const char done = 1;
            if (::write(pipeFds[1], &done, 1) != 1) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    // Let a few generations complete, then kill the writer in the middle of
    // its next ones.
    char done;
    // Three bytes mean three complete generations are on disk before the kill.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Confirms the child died from the signal rather than exiting on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    UserDefaults survivor(file);
    EXPECT_TRUE(log.errors().empty());
    const auto generation = survivor.integer("generation");
    const auto payload = survivor.string("payload");
    ASSERT_TRUE(generation.has_value());
    ASSERT_TRUE(payload.has_value());
    ASSERT_EQ(payload->size(), size);
    // For example, if generation 5 is stored, the payload is all 'f', or all 'e' from generation 4
    // if the kill came between setInteger and setString.
    const char expected = static_cast<char>('a' + *generation % 26);
    const char previous = static_cast<char>('a' + (*generation + 25) % 26);
    // The payload of this generation, or of the one before if the kill fell
    // between the two writes; in any case all of one piece.
    EXPECT_TRUE(payload->front() == expected || payload->front() == previous);
    // Every byte must equal the first, so no file mixes two payloads.
    EXPECT_EQ(payload->find_first_not_of(payload->front()), std::string::npos);
    EXPECT_EQ(filesInFolder(), std::vector<fs::path>{"defaults.json"}); // the killed write's temporary is gone
}

TEST_F(UserDefaultsTest, ReloadReadsTheFileAgain) {
    UserDefaults first(file);
    UserDefaults second(file);
    ASSERT_TRUE(first.setString("key", "written by the first"));
    // second read the file before first wrote, and it keeps its own copy until reload.
    EXPECT_FALSE(second.contains("key"));
    second.reload();
    EXPECT_EQ(second.string("key"), "written by the first");
}

} // namespace
