#include "core/foundation/NSDictionaryJSON.h"
#include "core/foundation/NSStringExt.h"
#include "core/foundation/RequestResult.h"
#include "platform/base/AppSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PasswordCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::AppSettings::shared().set("/cipher/key", "0123456789abcdefghijklmn");
        base::AppSettings::shared().set("/cipher/iv", "12345678");
    }
    void TearDown() override { base::AppSettings::shared().reload(); }
};

TEST_F(PasswordCipherTest, KnownAnswersWithTheConfiguredKey) {
    EXPECT_EQ(NSStringExt::checkCipherSettings(), std::nullopt);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "AIdu8DLKDFU="},                     // 8 bytes of padding: 12 characters
        {"1234567", "TE64ZEC3c3M="},              // 7 bytes give 8
        {"12345678", "MGu/GM9M9LURPqOR0uLk1Q=="}, // 8 bytes give 16: 24 characters
        {"密码abc123", "OLJqCI0Aoj+w72KLNPTeuQ=="},
    };
    for (auto [password, cipher] : cases) EXPECT_EQ(NSStringExt::desWithKey(password), cipher) << password;
}

TEST_F(PasswordCipherTest, GivenKeyUsesItsFirst24Bytes) {
    base::AppSettings::shared().set("/cipher/key", "another-key-of-24-bytes!");
    EXPECT_EQ(NSStringExt::desWithKey("abc123", "0123456789abcdefghijklmnEXTRA"), "ArNfkyGL0ys=");
    EXPECT_NE(NSStringExt::desWithKey("abc123"), "ArNfkyGL0ys=");
    EXPECT_EQ(NSStringExt::desWithKey("abc123", "short key"), std::nullopt);
}

TEST_F(PasswordCipherTest, UnusableSettingsAreAnErrorNeverAnEmptyText) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* problem;
    };
    const Case cases[] = {
        {"/cipher/key", "0123456789abcdefghijklm", "the cipher key must be 24 bytes, the setting has 23"},
        {"/cipher/key", "", "the cipher key must be 24 bytes, the setting has 0"},
        {"/cipher/iv", "123456789", "the cipher vector must be 8 bytes, the setting has 9"},
        {"/cipher/iv", 12345678, "the cipher vector must be 8 bytes, the setting has 0"}, // not a text
    };
    for (const auto& c : cases) {
        SetUp();
        base::AppSettings::shared().set(c.pointer, c.value);
        EXPECT_EQ(NSStringExt::checkCipherSettings(), c.problem);
        EXPECT_EQ(NSStringExt::desWithKey("abc123"), std::nullopt);
    }
}

TEST(NSStringExtTest, TheShippedSettingsAreUsable) {
    EXPECT_EQ(NSStringExt::checkCipherSettings(), std::nullopt);
}

TEST(NSStringExtTest, MoneyFormatRoundsHalfToEven) {
    const std::pair<double, const char*> cases[] = {
        {1234567.891, "1,234,567.89"}, {0, "0.00"}, {1000, "1,000.00"}, {999.999, "1,000.00"},
        {0.125, "0.12"}, {0.375, "0.38"}, {2.675, "2.68"}, {1.005, "1.00"}, {0.5, "0.50"},
        {100, "100.00"}, {12345.6, "12,345.60"}, {-1234.5, "-1,234.50"}, {-0.001, "0.00"},
    };
    for (auto [amount, text] : cases) EXPECT_EQ(NSStringExt::convertMoneyFormate(amount), text) << amount;
}

TEST(NSStringExtTest, HideKeepsHeadAndTail) {
    struct Case {
        std::string_view text;
        std::size_t head, tail;
        std::string_view hidden;
    };
    const Case cases[] = {
        {"abcdefghijk", 3, 4, "abc*hijk"},
        {"abcdefg", 3, 4, "abcdefg"}, // exactly head + tail
        {"abcdef", 3, 4, "abcdef"},
        {"张三丰", 1, 1, "张*丰"},
        {"李四", 1, 1, "李四"},
        {"王", 1, 1, "王"},
        {"", 0, 0, ""},
        {"abc", 0, 0, "*"},
        {"abc", SIZE_MAX, 1, "abc"},       // no overflow of head + tail
        {"a😀bc", 2, 1, "a😀*c"},          // a surrogate pair is never cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringExt::hideWithKeepHeadLength(c.text, c.head, c.tail), c.hidden) << c.text;
}

TEST(NSStringExtTest, Md5StopsAtTheFirstZeroByte) {
    EXPECT_EQ(NSStringExt::md5("hello"), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(NSStringExt::md5(std::string_view("hello\0world", 11)), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(NSStringExt::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(NSStringExtTest, JsonToObjectTakesArraysAndObjectsOnly) {
    EXPECT_EQ(NSStringExt::jsonToObject(R"({"a":1})"), nlohmann::json({{"a", 1}}));
    EXPECT_EQ(NSStringExt::jsonToObject("[1,2]"), nlohmann::json({1, 2}));
    for (std::string_view bad : {"", "12", "\"text\"", "{", "{\"a\":}", "[1,]"})
        EXPECT_EQ(NSStringExt::jsonToObject(bad), std::nullopt) << bad;
}

TEST(NSStringExtTest, ThousandsSeparators) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1234567", "1,234,567"}, {"999", "999"}, {"1000", "1,000"}, {"100000", "100,000"},
        {"0", "0"}, {"", ""}, {"abc", "abc"}, {"-1234", "-1,234"},
        {"9223372036854775807", "9,223,372,036,854,775,807"},
    };
    for (auto [text, formatted] : cases) EXPECT_EQ(NSStringExt::countNumAndChangeformat(text), formatted) << text;
}

TEST(NSDictionaryJSONTest, PrettyPrintsOrRefuses) {
    const auto text = NSDictionaryJSON::jsonToString(nlohmann::json{{"messageId", "login"}, {"ostype", 1}});
    EXPECT_EQ(text, "{\n  \"messageId\": \"login\",\n  \"ostype\": 1\n}");
    EXPECT_EQ(NSDictionaryJSON::jsonToString(base::Dictionary{{"amount", 1.5}, {"name", "张三"}}),
              "{\n  \"amount\": 1.5,\n  \"name\": \"张三\"\n}");
    EXPECT_EQ(NSDictionaryJSON::jsonToString(nlohmann::json{{"bad", "\xff"}}), std::nullopt);
    EXPECT_EQ(NSDictionaryJSON::jsonToString(nlohmann::json{{"nan", std::nan("")}}), std::nullopt);
    EXPECT_EQ(NSDictionaryJSON::jsonToString(base::Dictionary{{"record", std::make_shared<RequestResult>()}}),
              std::nullopt);
    EXPECT_EQ(NSDictionaryJSON::jsonToString(nlohmann::json::array()), std::nullopt);
}

} // namespace
