/*
 * Table-driven tests fix how ReplyReader turns loosely typed JSON reply values into text,
 * integers, reals, money, dates and flags, and how it reads keys, item arrays and the row total of
 * a reply object. Money::cents is checked for turning yuan into whole cents. Each test fills a
 * vector of Case rows, each an input JSON and the value expected back, and checks every row in
 * turn. A failing row prints its input's JSON text so it can be found. The integer readers
 * saturate at their type's bounds, and the real reader returns neither an infinity nor a NaN for
 * any row shown.
 */
#include "core/models/records/Money.h"
#include "core/models/records/ReplyReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Text = std::optional<std::string>;

// These are the bounds the saturating readers clamp to: 3000000000 read as int32 gives kInt32Max
// rather than a wrapped value.
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
// toReal clamps overflowing text to this largest finite double, so "1e999" gives kDoubleMax and
// "-1e999" gives its negation.
constexpr auto kDoubleMax = std::numeric_limits<double>::max();

template <class T>
struct Case {
    // The JSON value handed to the reader; a braced initializer builds any JSON kind, including
    // null from nullptr.
    Json input;
    // The reader's expected result; T is the reader's return type, such as optional text, int32,
    // int64, double or bool.
    T expected;
};

template <class T>
std::string describe(const Case<T>& c) {
    // Serializes the input as JSON text, so a string row prints with its quotes and stays apart
    // from a numeric row such as 12.
    return c.input.dump();
}

TEST(ReplyReaderTest, TextTakesTextsAndNumbersOnly) {
    // Strings pass unchanged and numbers are written out as JSON prints them: 1e21 becomes "1e+21"
    // and the largest uint64 keeps all its digits. Booleans, null, arrays and objects give no
    // text, although toInt32 reads true as 1.
    const std::vector<Case<Text>> cases = {
        {"车贷宝", "车贷宝"},
        {"", ""},
        {12, "12"},
        {-3, "-3"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {12.5, "12.5"},
        {1e21, "1e+21"},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {Json::array({"a"}), std::nullopt},
        {Json::object({{"a", 1}}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toText(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, Int32TakesTheWholePartAndSaturates) {
    // Numbers truncate toward zero, so 12.9 gives 12 and -12.9 gives -12. Text is read from its
    // leading decimal digits after blanks and one sign: "  -7天" gives -7 and "12.7" gives 12. The
    // exponent in "1e3" is not read, so it gives 1, and "0x10" stops at the x and gives 0. Text
    // without an ASCII digit right after the optional sign gives 0. Numbers and digit strings out
    // of range clamp to the int32 bounds.
    const std::vector<Case<std::int32_t>> cases = {
        {42, 42},
        {-42, -42},
        {12.9, 12},
        {-12.9, -12},
        {"12", 12},
        {"  -7天", -7},
        {"+5", 5},
        {"12.7", 12},
        {"1e3", 1},
        {"0x10", 0},
        {"约30", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"１２", 0}, // full-width digits are no number
        {true, 1},
        {false, 0},
        {nullptr, 0},
        {Json::array({7}), 0},
        {Json::object({{"v", 7}}), 0},
        {3000000000LL, kInt32Max},
        {-3000000000LL, kInt32Min},
        {"99999999999999999999", kInt32Max},
        {"-99999999999999999999", kInt32Min},
        {1e300, kInt32Max},
        {-1e300, kInt32Min},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toInt32(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, Int64TakesTheWholePartAndSaturates) {
    // The same rules hold at 64 bits. The largest uint64, text one past either bound and ±1e19 all
    // clamp, while 9.2e18 lies inside the range and converts exactly. -0.5 truncates to 0.
    const std::vector<Case<std::int64_t>> cases = {
        {9223372036854775807LL, kInt64Max},
        {std::numeric_limits<std::uint64_t>::max(), kInt64Max},
        {"9223372036854775807", kInt64Max},
        {"9223372036854775808", kInt64Max},
        {"-9223372036854775808", kInt64Min},
        {"-9223372036854775809", kInt64Min},
        {"5000000000元", 5000000000LL},
        {1e19, kInt64Max},
        {-1e19, kInt64Min},
        {9.2e18, 9200000000000000000LL},
        {-0.5, 0},
        {"abc", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toInt64(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, RealReadsTheLeadingNumberAndStaysFinite) {
    // The longest leading decimal number is read, with optional sign, fraction and exponent. An
    // incomplete exponent such as "1e" or "1e+" is dropped and the mantissa kept, and a comma ends
    // the number, so "1,000" gives 1. "inf", "nan" and hex text are not numbers. Overflow clamps
    // to ±kDoubleMax, also for a 401-digit integer and for an exponent too long for any integer
    // type. Underflow gives 0.
    const std::vector<Case<double>> cases = {
        {1.5, 1.5},
        {12, 12.0},
        {"1.5", 1.5},
        {" -2.25%", -2.25},
        {"+3", 3.0},
        {"1e3", 1000.0},
        {"2.5E-1", 0.25},
        {"1e", 1.0},
        {"1e+", 1.0},
        {".5", 0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"1,000", 1.0},
        {"abc", 0.0},
        {"", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x10", 0.0},
        {"1e999", kDoubleMax},
        {"-1e999", -kDoubleMax},
        {"1" + std::string(400, '0'), kDoubleMax},
        {"1e-999", 0.0},
        {"0." + std::string(400, '0') + "1", 0.0},
        {"0.001e99999999999999999999", kDoubleMax},
        {true, 1.0},
        {nullptr, 0.0},
        {Json::array(), 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toReal(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, MoneyDropsEveryYuanSign) {
    // Every yuan sign is removed wherever it stands, and the rest is then read as a real: "1元5"
    // becomes "15" and gives 15, "元100" gives 100. Inputs that are not text follow toReal, so 99.5
    // stays 99.5 and an object gives 0.
    const std::vector<Case<double>> cases = {
        {"100元", 100.0},
        {"5000元", 5000.0},
        {"1999.99元", 1999.99},
        {"元100", 100.0},
        {"1元5", 15.0},
        {"5,000元", 5.0}, // read as a double: the comma ends the number
        {"", 0.0},
        {"元", 0.0},
        {nullptr, 0.0},
        {99.5, 99.5},
        {"abc", 0.0},
        {Json::object(), 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toMoney(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, YuanFreeTextKeepsNil) {
    // This behaves like toText once the yuan signs are removed. The rest is kept as written,
    // commas included, and null still gives nullopt rather than empty text.
    const std::vector<Case<Text>> cases = {
        {"100元", "100"},
        {"1,000.00元", "1,000.00"},
        {"", ""},
        {50, "50"},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toYuanFreeText(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, DatePartEndsAtTheFirstBlank) {
    // The result is the text up to the first space or tab. Text that starts with a blank gives
    // empty text, while null gives nullopt.
    const std::vector<Case<Text>> cases = {
        {"2016-05-01 12:30:00", "2016-05-01"},
        {"2016-05-01\t12:30", "2016-05-01"},
        {"2016-05-01", "2016-05-01"},
        {" 12:30", ""},
        {"", ""},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toDatePart(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, FlagIsYesForNonZeroNumbersAndYesTexts) {
    // A number is yes when it is non-zero, 0.5 included. Text is yes for "true", "Yes" or "t", and
    // for text whose leading integer is non-zero such as " 1", "007" or "-1". "0.5" is no because
    // its integer part is 0. Null and arrays are no.
    const std::vector<Case<bool>> cases = {
        {true, true},   {false, false}, {1, true},      {0, false},    {-2, true},
        {0.5, true},    {0.0, false},   {"true", true}, {"Yes", true}, {"t", true},
        {"1", true},    {" 1", true},   {"007", true},  {"-1", true},  {"0", false},
        {"0.5", false}, {"no", false},  {"", false},    {nullptr, false}, {Json::array({1}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyReader::toFlag(c.input), c.expected) << describe(c);
}

TEST(ReplyReaderTest, KeysOfAnItem) {
    // The "none" key holds null, yet has() still reports it as present.
    const Json item = {{"title", "车贷宝"}, {"none", nullptr}};
    ReplyReader in(item);
    EXPECT_TRUE(in.has("title"));
    EXPECT_TRUE(in.has("none"));
    EXPECT_FALSE(in.has("missing"));
    // A missing key reads as empty text through text(), as nullopt through optionalText() and as 0
    // through int32().
    EXPECT_EQ(in.text("missing"), "");
    EXPECT_EQ(in.optionalText("missing"), std::nullopt);
    EXPECT_EQ(in.int32("missing"), 0);

    // An item that is no object reads every key as missing.
    for (const Json& notAnObject : {Json(nullptr), Json(12), Json("title"), Json::array({item})}) {
        // The reader is built over a null, a number, a string and an array in turn, and each one
        // answers like an object without the key.
        ReplyReader reader(notAnObject);
        EXPECT_FALSE(reader.has("title"));
        // value() of a key it cannot find is a JSON null rather than an error.
        EXPECT_TRUE(reader.value("title").is_null());
        EXPECT_TRUE(reader.items("title").empty());
    }
}

TEST(ReplyReaderTest, ItemsAreTheObjectsOfTheArray) {
    // investList mixes objects with a number and a null, and debtList is an object rather than an
    // array.
    const Json reply = {{"totalrows", "25"},
                        {"investList", Json::array({{{"loanid", 1}}, 7, nullptr, {{"loanid", 2}}})},
                        {"debtList", Json::object({{"debtid", 1}})}};
    ReplyReader in(reply);
    // Only the object elements of the array are kept, in array order; 7 and null are skipped.
    auto items = in.items("investList");
    ASSERT_EQ(items.size(), 2u);
    // Each entry is dereferenced to reach its item object.
    EXPECT_EQ(ReplyReader(*items[0]).int32("loanid"), 1);
    EXPECT_EQ(ReplyReader(*items[1]).int32("loanid"), 2);
    // A key that holds an object instead of an array gives no items.
    EXPECT_TRUE(in.items("debtList").empty());
    EXPECT_TRUE(in.items("missing").empty());
    // total() reads "totalrows" by the integer rules, so the text "25" gives 25.
    EXPECT_EQ(in.total(), 25);

    // list() maps each object item through the function in array order, so the two loan ids come
    // back as 1 then 2.
    auto loanIds = in.list("investList", [](const Json& item) { return ReplyReader(item).int32("loanid"); });
    EXPECT_EQ(loanIds, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(in.list("missing", [](const Json&) { return 0; }).empty());
    const Json empty = Json::object();
    // A reply without "totalrows" has a total of 0.
    EXPECT_EQ(ReplyReader(empty).total(), 0);
}

TEST(MoneyTest, CentsAreExactForTwoDecimals) {
    // Values whose double form is inexact, such as 0.1 + 0.2, still give the whole cent 30, and
    // amounts read by toMoney convert to cents. -0.005 gives -1, NaN gives 0, and ±1e300 clamps to
    // the int64 bounds.
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {1999.99, 199999},
        {0.1 + 0.2, 30},
        {ReplyReader::toMoney("5000元"), 500000},
        {ReplyReader::toMoney("0.07元"), 7},
        {ReplyReader::toMoney("12345678901.23"), 1234567890123},
        {-0.005, -1},
        {0.0, 0},
        {std::nan(""), 0},
        {1e300, kInt64Max},
        {-1e300, kInt64Min},
    };
    for (const auto& [yuan, cents] : cases) EXPECT_EQ(Money::cents(yuan), cents) << yuan;
}

} // namespace
