/*
 * Checks the foundation helpers through their public calls: text formatting and number checks in
 * QVTextUtils, clock and zone driven values in TimeUtils, carrier and device facts in
 * QVDeviceUtils, model names from UIDeviceAdd, and FileManager folder, file and JSON round trips.
 * The time test pins the local zone with TimeZoneScope and replaces the main run loop's clock, so
 * every value comes from the wall time it sets. The FileManager fixture derives a scratch folder
 * beside the logs folder and empties it before each test, so no test sees another's files.
 */
#include "core/foundation/FileManager.h"
#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/TimeUtils.h"
#include "core/foundation/UIDeviceAdd.h"
#include "platform/base/DeviceInfo.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringTable.h"
#include "tests/support/TimeZoneScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each case is a format, a count of seconds and the expected text. The seconds fill days, hours,
// minutes and seconds in that order, so 86400+3600+60+1 gives 1 1 1 1. A format with more
// conversions than those four values comes back unchanged.
TEST(QVTextUtilsTest, CountdownFormat) {
    const std::tuple<const char*, std::int64_t, const char*> cases[] = {
        {"%d %d %d %d", 86400 + 3600 + 60 + 1, "1 1 1 1"},
        {"%d %d %d %d", 59, "0 0 0 59"},
        {"%d天%02d时%02d分%02d秒", 2 * 86400 + 5 * 3600 + 7, "2天05时00分07秒"},
        {"%d %d %d %d", 0, "0 0 0 0"},
        {"%d %d %d %d %d", 59, "%d %d %d %d %d"}, // more conversions than values
    };
    for (auto [format, seconds, text] : cases) EXPECT_EQ(QVTextUtils::format(format, seconds), text) << seconds;
}

TEST(QVTextUtilsTest, NumberTests) {
    struct Case {
        const char* text;
        bool isInt, isFloat;
    };
    // Blanks around the number are accepted, the full-width ideographic space among them, but
    // full-width digits, an inner blank and a trailing unit are not. A leading or trailing dot and
    // an exponent with digits count as float only, and a bare sign or empty text counts as
    // neither.
    const Case cases[] = {
        {"12", true, true}, {"12a", false, false}, {" 12 ", true, true}, {"+12", true, true},
        {"-12", true, true}, {"12.5", false, true}, {".5", false, true}, {"5.", false, true},
        {"1e3", false, true}, {"1e", false, false}, {"-", false, false}, {"", false, false},
        {"１２", false, false}, {"\u3000" "12", true, true}, {"1 2", false, false}, {"12元", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVTextUtils::isPureInt(c.text), c.isInt) << c.text;
        EXPECT_EQ(QVTextUtils::isPureFloat(c.text), c.isFloat) << c.text;
        // isDigit must hold exactly when either narrower check holds, so every case also pins that
        // relation.
        EXPECT_EQ(QVTextUtils::isDigit(c.text), c.isInt || c.isFloat) << c.text;
    }
}

// parserHeaderInteger returns the ASCII digits at the very start of the text as a string. It gives
// nullopt when the text starts with anything else, full-width digits included.
TEST(QVTextUtilsTest, LeadingIntegerAndEmptiness) {
    EXPECT_EQ(QVTextUtils::parserHeaderInteger("30天"), "30");
    EXPECT_EQ(QVTextUtils::parserHeaderInteger("12个月"), "12");
    EXPECT_EQ(QVTextUtils::parserHeaderInteger("约30"), std::nullopt);
    EXPECT_EQ(QVTextUtils::parserHeaderInteger("３０天"), std::nullopt);
    EXPECT_EQ(QVTextUtils::parserHeaderInteger(""), std::nullopt);
    // isEmpty treats nullopt and the empty string as empty, but a single blank as not empty.
    EXPECT_TRUE(QVTextUtils::isEmpty(std::nullopt));
    EXPECT_TRUE(QVTextUtils::isEmpty(""));
    EXPECT_FALSE(QVTextUtils::isEmpty(" "));
}

TEST(TimeUtilsTest, ValuesFollowTheClockAndTheLocalZone) {
    TimeZoneScope zone("Asia/Shanghai");
    // useTestClock swaps the main run loop's clock, so setWallTime and advance drive every
    // TimeUtils value below.
    const auto clock = base::RunLoop::main().useTestClock();
    const auto now = base::WallTime(1797237000s) + 123ms; // 2026-12-14 08:30:00.123 UTC
    clock->setWallTime(now);
    // date() and convertToUTCDate both shift the wall time forward by the zone's offset, eight
    // hours here, and a missing date stays missing.
    EXPECT_EQ(TimeUtils::date(), now + 8h);
    EXPECT_EQ(TimeUtils::convertToUTCDate(now), now + 8h);
    EXPECT_EQ(TimeUtils::convertToUTCDate(std::nullopt), std::nullopt);
    // currentTimeMillis keeps the 123 ms, while timeSince1970 drops them and gives whole seconds
    // as text.
    EXPECT_EQ(TimeUtils::currentTimeMillis(), 1797237000123u);
    EXPECT_EQ(TimeUtils::timeSince1970(), "1797237000");
    // detailDateString shows the shifted local time, with underscores between the date parts.
    EXPECT_EQ(TimeUtils::detailDateString(), "2026_12_14 16:30:00");
    clock->advance(90s);
    // After 90 s on the test clock, date() leads the unshifted start by the offset plus the
    // advance: 8*3600+90 = 28890 seconds.
    EXPECT_EQ(TimeUtils::timeIntervalSince1970(TimeUtils::date()) - TimeUtils::timeIntervalSince1970(now), 8 * 3600 + 90);
}

TEST(QVDeviceUtilsTest, CarrierCodes) {
    // operatorCode maps the localized names of the three carriers to 1, 2 and 3, and the literal
    // text (null) to 0. A missing name and any other name both give 4.
    const std::pair<std::optional<std::string>, std::int32_t> cases[] = {
        {std::nullopt, 4},
        {base::localized("str_op_cmcc"), 1},
        {base::localized("str_op_cucc"), 2},
        {base::localized("str_op_ctcc"), 3},
        {"(null)", 0},
        {"Other Mobile", 4},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(QVDeviceUtils::operatorCode(name), code) << name.value_or("none");
    // On the test machine the current operator resolves to the unknown code 4.
    EXPECT_EQ(QVDeviceUtils::currentOperator(), 4);
}

TEST(QVDeviceUtilsTest, FactsOfThisMachine) {
    // The UUID must be well formed and the same on every call. The machine name must be whatever
    // UIDeviceAdd makes of the machine model.
    EXPECT_TRUE(base::DeviceInfo::isUuid(QVDeviceUtils::getUUID()));
    EXPECT_EQ(QVDeviceUtils::getUUID(), QVDeviceUtils::getUUID());
    EXPECT_FALSE(QVDeviceUtils::systemVersion().empty());
    EXPECT_EQ(QVDeviceUtils::model(), "Linux");
    EXPECT_FALSE(QVDeviceUtils::isRoot());
    EXPECT_EQ(QVDeviceUtils::currentMachineName(), UIDeviceAdd::modelName(UIDeviceAdd::machineModel()));
    EXPECT_EQ(QVDeviceUtils::appVersion(), QV_PROJECT_VERSION);

    // A network type source overrides currentNetwork. Setting nullptr restores the built-in
    // reading, which here gives only 0 or 1.
    QVDeviceUtils::setNetworkTypeSource([] { return 4; });
    EXPECT_EQ(QVDeviceUtils::currentNetwork(), 4);
    QVDeviceUtils::setNetworkTypeSource(nullptr);
    EXPECT_THAT(QVDeviceUtils::currentNetwork(), ::testing::AnyOf(0, 1));
}

TEST(UIDeviceAddTest, ModelNames) {
    // Several identifiers share one name, and each simulator architecture has its own. An
    // identifier with no entry, the empty one included, comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone9,1", "iPhone 7"}, {"iPhone9,3", "iPhone 7"}, {"iPhone8,4", "iPhone SE"},
        {"iPad6,7", "iPad Pro (12.9 inch)"}, {"iPad6,8", "iPad Pro (12.9 inch)"}, {"AppleTV5,3", "Apple TV 4"},
        {"i386", "Simulator x86"}, {"x86_64", "Simulator x64"}, {"aarch64", "aarch64"}, {"", ""},
    };
    for (auto [identifier, name] : cases) EXPECT_EQ(UIDeviceAdd::modelName(identifier), name) << identifier;
}

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scratch folder sits beside the logs folder. remove_all clears anything left by an
        // earlier run, so each test starts without it.
        dir_ = fs::path(FileManager::getLogsDirPath()).parent_path() / "fm-test";
        fs::remove_all(dir_);
    }
    // Builds a path string under the scratch folder.
    std::string at(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(FileManagerTest, FoldersAndFiles) {
    EXPECT_EQ(fs::path(FileManager::getLogsDirPath()).filename(), "logs");
    EXPECT_EQ(fs::path(FileManager::getCrashesDirPath()).parent_path(), fs::path(FileManager::getLogsDirPath()));
    // mkdir creates the missing intermediate folder as well.
    EXPECT_TRUE(FileManager::mkdir(at("a/b")));
    EXPECT_TRUE(FileManager::mkdir(at("a/b"))); // an existing folder counts
    EXPECT_TRUE(FileManager::isDirExists(at("a")));
    EXPECT_TRUE(FileManager::createFile(at("a/b/f.log")));
    // createFile succeeds again on an existing file, but fails when the parent folder does not
    // exist.
    EXPECT_TRUE(FileManager::createFile(at("a/b/f.log")));
    EXPECT_FALSE(FileManager::createFile(at("missing/f.log")));
    // subDirs lists every entry below the folder recursively, files included, as relative paths in
    // no set order, hence the sort. A missing folder gives nullopt.
    auto entries = *FileManager::subDirs(dir_.string());
    std::sort(entries.begin(), entries.end());
    EXPECT_THAT(entries, ::testing::ElementsAre("a", "a/b", "a/b/f.log"));
    EXPECT_EQ(FileManager::subDirs(at("missing")), std::nullopt);
    EXPECT_TRUE(FileManager::renameFile(at("a/b/f.log"), at("a/g.log")));
    // The second rename fails because its source has already moved.
    EXPECT_FALSE(FileManager::renameFile(at("a/b/f.log"), at("a/h.log")));
    // getAttribute returns a base::Value for the type and size keys, and nullopt for a path that
    // does not exist.
    EXPECT_EQ(FileManager::getAttribute(FileManager::kAttributeType, at("a")), base::Value("directory"));
    EXPECT_EQ(FileManager::getAttribute(FileManager::kAttributeSize, at("a/g.log")), base::Value(0));
    EXPECT_EQ(FileManager::getAttribute(FileManager::kAttributeSize, at("none")), std::nullopt);
    // deleteFile removes a folder together with its contents, and reports false once nothing is
    // left to remove.
    EXPECT_TRUE(FileManager::deleteFile(at("a")));
    EXPECT_FALSE(FileManager::isFileExists(at("a")));
    EXPECT_FALSE(FileManager::deleteFile(at("a")));
}

TEST_F(FileManagerTest, SavedContentReadsBack) {
    // SetUp removed the scratch folder, so it is made again before anything is saved into it.
    FileManager::mkdir(dir_.string());
    EXPECT_TRUE(FileManager::saveString("账户 ok", at("s.txt")));
    EXPECT_EQ(FileManager::getStringFromFile(at("s.txt")), "账户 ok");
    EXPECT_EQ(FileManager::getStringFromFile(at("none.txt")), std::nullopt);
    // An empty path gives nullopt on read and false on write.
    EXPECT_EQ(FileManager::getStringFromFile(""), std::nullopt);
    EXPECT_FALSE(FileManager::saveString("x", ""));

    EXPECT_TRUE(FileManager::saveData({0, 1, 255}, at("d.bin")));
    EXPECT_EQ(FileManager::getDataFromFile(at("d.bin")), (std::vector<std::uint8_t>{0, 1, 255}));

    // Mixes int, double, non-ASCII text, bool and a nested array holding null, to show the JSON
    // round trip keeps each type.
    const base::Array array{1, 2.5, "三", true, base::Array{nullptr}};
    EXPECT_TRUE(FileManager::saveArray(array, at("a.json")));
    EXPECT_EQ(FileManager::getArrayFromFile(at("a.json")), array);
    // A file holding an array reads back as nullopt when a dictionary is asked for.
    EXPECT_EQ(FileManager::getDictionaryFromFile(at("a.json")), std::nullopt);

    const base::Dictionary dictionary{{"phone", "13800138000"}, {"lock", true}};
    EXPECT_TRUE(FileManager::saveDictionary(dictionary, at("d.json")));
    EXPECT_EQ(FileManager::getDictionaryFromFile(at("d.json")), dictionary);
    // Text that is not valid JSON also reads back as nullopt.
    FileManager::saveString("{not json", at("bad.json"));
    EXPECT_EQ(FileManager::getDictionaryFromFile(at("bad.json")), std::nullopt);
}

} // namespace

namespace {

// attributedString splits the last unit characters off as a grey 13-point run after a 19-point
// number run with no colour. A zero unit leaves one run, and a unit longer than the text makes all
// of it grey. A cut that would fall inside the emoji keeps the whole text as the number run. Empty
// text gives no runs.
TEST(QVTextUtilsTest, AmountWithASmallGreyUnit) {
    using Run = ui::AttributedString::Run;
    const auto big = ui::Font::system(19);
    const auto small = ui::Font::system(13);
    const auto grey = ui::Color::grayColor();
    const std::tuple<const char*, std::size_t, std::vector<Run>> cases[] = {
        {"12.50万", 1, {{"12.50", std::nullopt, big}, {"万", grey, small}}},
        {"12个月", 2, {{"12", std::nullopt, big}, {"个月", grey, small}}},
        {"30天", 0, {{"30天", std::nullopt, big}}},
        {"天", 3, {{"天", grey, small}}},             // a unit longer than the text takes all of it
        {"5😀", 1, {{"5😀", std::nullopt, big}}},       // half a character stays with the number
        {"", 1, {}},
    };
    for (const auto& [text, unit, runs] : cases)
        EXPECT_EQ(QVTextUtils::attributedString(text, unit).runs(), runs) << text;
}

} // namespace
