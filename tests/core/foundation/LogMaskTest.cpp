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
        {"password=\"unterminated", "password=\"***"},
        // Key families: compound keys, any case, with or without "_".
        {R"({"loginname":"zhangsan","origpassword":"b2xk","newpassword":"bmV3"})",
         R"({"loginname":"zhangsan","origpassword":"***","newpassword":"***"})"},
        {"oldPassword=1&passwordHint=2&pay_passwd=3&loginPwd=4", "oldPassword=***&passwordHint=***&pay_passwd=***&loginPwd=***"},
        {"Cookie: JSESSIONID=8f3e21; Path=/", "Cookie: JSESSIONID=***; Path=/"},
        {"user_real_name=张三&id_card=1101&idCardNo=1101", "user_real_name=***&id_card=***&idCardNo=***"},
        // Encoded once or twice: a page address inside another address.
        {"back=https%3A%2F%2Fh%2Fstart-cash%3FsessionId%3D8f3e21%26transAmt%3D1.000000",
         "back=https%3A%2F%2Fh%2Fstart-cash%3FsessionId%3D***%26transAmt%3D1.000000"},
        {"u=start-cash%253FsessionId%253D8f3e21%2526maxCash%253D5", "u=start-cash%253FsessionId%253D***%2526maxCash%253D5"},
        {"%7B%22password%22%3A%22c2VjcmV0%22%7D", "%7B%22password%22%3A%22***%22%7D"},
        // A value's own escapes never cut it short.
        {"start-recharge?sessionId=a%2Bb%26c%3Dd&transAmt=1", "start-recharge?sessionId=***&transAmt=1"},
        // Not secrets: other keys, a key without a value, words in a sentence.
        {"sessId=uuid-1&loginname=13800138000&passwords", "sessId=uuid-1&loginname=13800138000&passwords"},
        {"wrong password, try again", "wrong password, try again"},
        {"sessionId=&x=1", "sessionId=&x=1"},
        {"idNo", "idNo"},
        {"100%3D and %", "100%3D and %"},
        {"", ""},
    };
    for (auto [text, masked] : cases) EXPECT_EQ(LogMask::mask(text), masked) << text;
}

} // namespace
