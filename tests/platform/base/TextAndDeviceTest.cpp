/*
 * Checks the UTF-16 length, substring and byte-offset helpers on UTF-8 text, the stored device
 * identifier, and base::Number. Utf16 counts a character outside the Basic Multilingual Plane as
 * two units, as a UTF-16 surrogate pair does, and all positions are in those units.
 */
#include "platform/base/DeviceInfo.h"
#include "platform/base/Number.h"
#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(Utf16Test, LengthsInUtf16Units) {
    // The emoji counts as two units, and the lone invalid byte \xff counts as one.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"", 0}, {"abc", 3}, {"张三", 2}, {"１２３", 3}, {"😀", 2}, {"a😀b", 4}, {"\xff", 1}, {"é", 1},
    };
    for (auto [text, length] : cases) EXPECT_EQ(base::Utf16::length(text), length) << text;
}

TEST(Utf16Test, SubstringNeverCutsASurrogatePair) {
    EXPECT_EQ(base::Utf16::substring("张三丰", 1, 1), "三");
    // A start on the emoji's second unit widens to take the whole emoji, so units 2..3 give the
    // emoji plus b.
    EXPECT_EQ(base::Utf16::substring("a😀b", 0, 2), "a😀");
    EXPECT_EQ(base::Utf16::substring("a😀b", 2, 2), "😀b");
    EXPECT_EQ(base::Utf16::substring("abc", 2, 10), "c");
    // A start past the end gives empty text, and a length past the end is clamped to what remains.
    EXPECT_EQ(base::Utf16::substring("abc", 5, 1), "");
}

TEST(DeviceInfoTest, IdentifierIsMadeOnceAndKept) {
    const auto file = std::filesystem::temp_directory_path() / ("vendor-id-test-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    const auto first = base::DeviceInfo::loadOrCreateIdentifier(file);
    EXPECT_TRUE(base::DeviceInfo::isUuid(first));
    EXPECT_EQ(first[14], '4'); // version 4
    EXPECT_EQ(base::DeviceInfo::loadOrCreateIdentifier(file), first);
    // A file that holds no UUID is replaced by a new identifier.
    std::ofstream(file) << "not an id";
    const auto replaced = base::DeviceInfo::loadOrCreateIdentifier(file);
    EXPECT_TRUE(base::DeviceInfo::isUuid(replaced));
    EXPECT_NE(replaced, first);
    std::filesystem::remove(file);
    EXPECT_EQ(base::DeviceInfo::vendorIdentifier(), base::DeviceInfo::vendorIdentifier());
}

TEST(NumberTest, ComparesByValue) {
    EXPECT_EQ(base::Number(std::int64_t{2}), base::Number(2.0));
    EXPECT_FALSE(base::Number(std::int64_t{2}) == base::Number(2.5));
    EXPECT_EQ(base::Number(2.9).intValue(), 2);
    // intValue truncates toward zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(base::Number(-2.9).intValue(), -2);
    EXPECT_EQ(base::Number(1e300).intValue(), INT64_MAX);
    EXPECT_EQ(base::Number(std::int64_t{7}).doubleValue(), 7.0);
}

} // namespace

namespace {

TEST(Utf16Test, ByteOffsetsEndOnCharacterBoundaries) {
    // For example, 2 units into "a😀b" ends after the emoji at byte 5, which is 1 plus the emoji's
    // 4 bytes. A count past the end gives the text's byte length.
    const std::tuple<std::string_view, std::size_t, std::size_t> cases[] = {
        {"abc", 2, 2}, {"张三", 1, 3}, {"a😀b", 1, 1}, {"a😀b", 2, 5}, {"a😀b", 3, 5}, {"a😀b", 4, 6},
        {"abc", 9, 3}, {"", 1, 0},
    };
    for (auto [text, units, offset] : cases) EXPECT_EQ(base::Utf16::byteOffset(text, units), offset) << text << units;
}

} // namespace
