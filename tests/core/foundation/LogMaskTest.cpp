#include "core/foundation/LogMask.h"

#include <gtest/gtest.h>

namespace {

TEST(LogMaskTest, HidesSecretValuesOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/p/start-recharge?sessionId=8f3e21&amount=100",
         "https://h/p/start-recharge?sessionId=***&amount=100"},
        {"https://h/p?a=1&sessionid=8f3e21", "https://h/p?a=1&sessionid=***"},
        {"https://h/p?sessionId=abc#top", "https://h/p?sessionId=***#top"},
        {R"({"loginname":"13800138000","password":"c2VjcmV0"})",
         R"({"loginname":"13800138000","password":"***"})"},
        {"{\n  \"realName\" : \"张三\",\n  \"idNo\" : \"11010119900307123X\"\n}",
         "{\n  \"realName\" : \"***\",\n  \"idNo\" : \"***\"\n}"},
        {R"({"password":"a\"b","x":1})", R"({"password":"***","x":1})"},
        {R"({\"sessionId\":\"abc\",\"x\":1})", R"({\"sessionId\":\"***\",\"x\":1})"},
        {"{ password = s3; user = 1; }", "{ password = ***; user = 1; }"},
        {"password: hunter2 is set", "password: *** is set"},
        // Not secrets: other words that contain a key, keys without a value.
        {"oldPassword=1&passwordHint=2", "oldPassword=1&passwordHint=2"},
        {"wrong password, try again", "wrong password, try again"},
        {"sessionId=&x=1", "sessionId=&x=1"},
        {"idNo", "idNo"},
        {"password=\"unterminated", "password=\"***"},
        {"", ""},
    };
    for (auto [text, masked] : cases) EXPECT_EQ(LogMask::mask(text), masked) << text;
}

} // namespace
