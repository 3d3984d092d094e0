/*
 * Checks the form encoder: keys sorted, values percent-encoded byte by byte with space as %20,
 * null as an empty value, and anything but an object as an empty body.
 */
#include "platform/net/FormEncoder.h"

#include <gtest/gtest.h>

namespace {

TEST(FormEncoder, SortsByKeyAndEscapesEverythingButUnreservedCharacters) {
    const nlohmann::json fields{{"sessionId", "a b&c=d"}, {"messageId", "start-queryMoney"},
                                {"amount", 12.5}, {"name", "张三"}, {"none", nullptr}, {"flag", true}};
    EXPECT_EQ(net::FormEncoder::encode(fields),
              "amount=12.5&flag=true&messageId=start-queryMoney&name=%E5%BC%A0%E4%B8%89&none=&"
              "sessionId=a%20b%26c%3Dd");
}

TEST(FormEncoder, AnythingButAnObjectIsAnEmptyBody) {
    EXPECT_EQ(net::FormEncoder::encode(nlohmann::json::array({1, 2})), "");
    EXPECT_EQ(net::FormEncoder::encode(nullptr), "");
}

} // namespace
