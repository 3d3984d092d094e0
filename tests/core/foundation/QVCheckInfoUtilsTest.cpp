/*
 * Table-driven tests for the QVCheckInfoUtils validators. Each case pairs an input text with
 * whether the validator should accept it, and expectAll runs every case through one validator. The
 * cases pin down lengths, accepted prefixes, full-width and other non-ASCII characters,
 * surrounding whitespace and the empty string.
 */
#include "core/foundation/QVCheckInfoUtils.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    bool accepted;
};

// Takes any validator of the form bool(string_view). The text is streamed in quotes, so a failing
// case with a trailing space or newline stays visible in the report.
void expectAll(bool (*check)(std::string_view), std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(check(c.text), c.accepted) << '"' << c.text << '"';
}

TEST(QVCheckInfoUtilsTest, PhoneNumber) {
    // Only eleven ASCII digits starting with 13, 15, 17 or 18 are accepted. Ten or twelve digits,
    // a trailing newline and a leading space are all refused.
    expectAll(QVCheckInfoUtils::phoneNumCheckout, {
        {"13812345678", true}, {"15012345678", true}, {"17012345678", true}, {"18812345678", true},
        {"1,123456789", false},          // the comma of a sloppy character class
        {"12812345678", false}, {"14812345678", false}, {"1381234567", false}, {"138123456789", false},
        {"138１２３４５６７８", false},  // full-width digits
        {"１３８12345678", false},
        {"手机13812345678", false}, {"1381234567８", false},
        {"13812345678\n", false}, {" 13812345678", false}, {"", false},
    });
}

TEST(QVCheckInfoUtilsTest, Password) {
    // The length bound is 6 to 16 characters: the 16-character mix passes, the same mix plus "g"
    // (17) fails, and "abc12" (5) fails. A single kind of character, as in "123456" or "abcdef",
    // is refused.
    expectAll(QVCheckInfoUtils::passwordCheckout, {
        {"abc123", true}, {"ABC123", true}, {"a1!b2@c3#d4$e5%fg", false}, {"a1!b2@c3#d4$e5%f", true},
        {"abc12", false}, {"123456", false}, {"abcdef", false}, {"ABCdef", false}, {"!@#$%&", false},
        // "[", "\\", "]", "^", "_" and "`" lie within A-z: the rule counts them as letters.
        {"abc_de", false}, {"!@#$%^", true},
        {"密码abc123", true}, {"密码密码密码", false}, {"密码123456", true}, {"ａｂｃ１２３", false},
        {"abc 123", true}, {"", false},
    });
}

TEST(QVCheckInfoUtilsTest, IdentityCard) {
    // Accepted forms are 15 digits, or 17 digits followed by a digit or X in either case. 16 and
    // 19 characters are refused.
    expectAll(QVCheckInfoUtils::identityCardCheckout, {
        {"110101900307123", true}, {"110101199003071234", true}, {"11010119900307123X", true},
        {"11010119900307123x", true}, {"1101011990030712", false}, {"11010119900307123Y", false},
        {"1101011990030712345", false}, {"11010119900307123４", false}, {"X10101199003071234", false},
        {"", false},
    });
}

TEST(QVCheckInfoUtilsTest, Spacing) {
    // True means the text holds whitespace somewhere. Tab, newline and U+3000 all count.
    expectAll(QVCheckInfoUtils::spacingCheckout, {
        {"", false}, {"abc", false}, {"张三", false}, {"a b", true}, {"a\tb", true}, {"ab\n", true},
        {"张\u3000三", true},            // the ideographic space
        {" ", true},
    });
}

TEST(QVCheckInfoUtilsTest, Amounts) {
    expectAll(QVCheckInfoUtils::amountOfChargeAndCashCheckou, {
        {"100", true}, {"100.5", true}, {"100.55", true}, {"0.01", true}, {"100.555", false},
        {".5", false}, {"100.", false}, {"-1", false}, {"1,000", false}, {"１００", false}, {"100元", false},
        {"", false},
    });
    // Unlike the amount rule, any number of decimals is accepted. A bare leading or trailing
    // point, or a second point, is not.
    expectAll(QVCheckInfoUtils::numberCheckout, {
        {"1", true}, {"1.234", true}, {"1.", false}, {".1", false}, {"1.2.3", false}, {"", false},
    });
}

} // namespace
