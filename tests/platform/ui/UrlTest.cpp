/*
 * Tests Url::parse, percentDecode and encodeQueryValue: how a URL splits into its parts, which
 * texts parse refuses, and that decoding gives back only valid UTF-8.
 */
#include "platform/ui/Url.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(UrlTest, ParsesTheParts) {
    // Scheme and host come back in lower case, while the user keeps its case.
    auto url = Url::parse("HTTPS://User@Pay.Example.com:8443/start-recharge?sessionId=s1&amount=10#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->user, "User");
    EXPECT_EQ(url->host, "pay.example.com");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/start-recharge");
    EXPECT_EQ(url->query, "sessionId=s1&amount=10");
    EXPECT_EQ(url->fragment, "top");
    EXPECT_TRUE(url->isHttpOrHttps());

    // In a custom scheme the part after the slashes is the host, and the query keeps its escapes,
    // which are left for percentDecode.
    auto p2p = Url::parse("p2p://result?status=1&message=%E5%85%85%E5%80%BC");
    ASSERT_TRUE(p2p);
    EXPECT_EQ(p2p->scheme, "p2p");
    EXPECT_EQ(p2p->host, "result");
    EXPECT_EQ(p2p->path, "");
    EXPECT_EQ(p2p->query, "status=1&message=%E5%85%85%E5%80%BC");
    EXPECT_FALSE(p2p->isHttpOrHttps());

    auto file = Url::parse("file:///etc/passwd");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->scheme, "file");
    EXPECT_EQ(file->host, "");
    EXPECT_EQ(file->path, "/etc/passwd");

    // The brackets stay part of the host, so the colons inside are not read as a port.
    auto ipv6 = Url::parse("http://[::1]:80/x");
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host, "[::1]");
    EXPECT_EQ(ipv6->port, 80);

    auto relative = Url::parse("images/a.png?x");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->scheme, "");
    EXPECT_EQ(relative->path, "images/a.png");
    // A URL with no '?' has a query that tests false.
    EXPECT_FALSE(Url::parse("http://a.example/")->query);
}

TEST(UrlTest, RefusesMalformedText) {
    // Refused: empty text, a space, a non-ASCII host, a bad or short escape, a port of 99999 or
    // with a letter, an unclosed bracket, and characters such as '<' and '\'.
    for (const char* text : {"", "http://a b/", "http://例子.cn/", "http://a/%zz", "http://a/%4", "http://a:99999/",
                             "http://a:8x/", "http://[::1/", "http://a/<script>", "http://a/\\x"}) {
        EXPECT_FALSE(Url::parse(text)) << text;
    }
}

TEST(UrlTest, PercentDecodesUtf8) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    } cases[] = {
        {"%E5%85%85%E5%80%BC%E6%88%90%E5%8A%9F", "充值成功"},
        {"a+b%20c", "a+b c"},
        {"plain", "plain"},
        {"%", std::nullopt},
        {"%4", std::nullopt},
        {"%G0", std::nullopt},
        {"%FF", std::nullopt},          // not UTF-8
        {"%C0%AF", std::nullopt},       // overlong
        {"%ED%A0%80", std::nullopt},    // a surrogate
        {"%E5%85", std::nullopt},       // cut short
    };
    // '+' stays a plus and is not turned into a space; any escape that is cut short, is not hex,
    // or does not make well-formed UTF-8 gives no result at all.
    for (const Case& c : cases) EXPECT_EQ(Url::percentDecode(c.in), c.out) << c.in;
}

TEST(UrlTest, EncodesQueryValuesStrictly) {
    EXPECT_EQ(Url::encodeQueryValue("a-b.c_d~e"), "a-b.c_d~e");
    // Only letters, digits and '-', '.', '_', '~' pass through; '&', '=', '+', '/', '?' and '#'
    // are escaped so a value cannot add a parameter or end the query.
    EXPECT_EQ(Url::encodeQueryValue("1&sessionId=x+y/z?#"), "1%26sessionId%3Dx%2By%2Fz%3F%23");
    EXPECT_EQ(Url::encodeQueryValue("红包 1"), "%E7%BA%A2%E5%8C%85%201");
    // Encoding then decoding gives back the original text, non-ASCII and delimiters included.
    EXPECT_EQ(Url::percentDecode(Url::encodeQueryValue("红包&=1")), "红包&=1");
}

} // namespace
} // namespace ui
