/*
 * Feeds hand-built HTTP responses to the JSON reply parser and checks two things: whether it
 * reports an error, and whether it yields a parsed object. The table pins the rules. A transport
 * failure, or a status outside 200–299, is an error. JSON media types match without regard to case
 * and may carry parameters, but a type that only starts with a JSON name does not match. An empty
 * or single-blank body is accepted without an object, even with no content type, while a body
 * under a non-JSON type, or none, is an error.
 */
#include "platform/net/JsonReplyParser.h"

#include <gtest/gtest.h>

namespace {

using net::HttpError;
using net::HttpResponse;
using net::JsonReplyParser;

struct Case {
    const char* name;
    HttpError error;
    long status;
    const char* contentType;
    const char* body;
    bool expectError;
    bool expectObject;
};

// Lets gtest print only the case name when it shows a failing parameter, instead of dumping the
// struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class JsonReplyParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(JsonReplyParserCases, AcceptsExactlyTheRepliesOfTheTransport) {
    const Case& c = GetParam();
    HttpResponse response;
    response.error = c.error;
    response.status = c.status;
    response.contentType = c.contentType;
    response.body = c.body;
    const auto reply = JsonReplyParser::parse(response);
    EXPECT_EQ(reply.error, c.expectError);
    // A null object stands for no parsed value, so this compares "something was parsed" with the
    // expectation.
    EXPECT_EQ(!reply.object.is_null(), c.expectObject);
}

// The generator turns each case name into the test name, so names must stay unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, JsonReplyParserCases,
    ::testing::Values(
        Case{"json", HttpError::none, 200, "application/json", R"({"a":1})", false, true},
        Case{"jsonWithCharset", HttpError::none, 200, "application/json;charset=UTF-8", R"({"a":1})", false, true},
        Case{"mediaTypeCase", HttpError::none, 200, "Application/JSON; charset=utf-8", "{}", false, true},
        Case{"textJson", HttpError::none, 201, "text/json", "[1]", false, true},
        Case{"textJavascript", HttpError::none, 299, "text/javascript", "{}", false, true},
        Case{"emptyBody", HttpError::none, 200, "application/json", "", false, false},
        Case{"oneBlank", HttpError::none, 200, "application/json", " ", false, false},
        Case{"emptyWithoutType", HttpError::none, 204, "", "", false, false},
        Case{"twoBlanksAreNotJson", HttpError::none, 200, "application/json", "  ", true, false},
        Case{"html", HttpError::none, 200, "text/html", "<html></html>", true, false},
        Case{"htmlEvenWhenEmpty", HttpError::none, 200, "text/html", "", true, false},
        Case{"jsonpIsAPrefixOnly", HttpError::none, 200, "application/jsonp", "{}", true, false},
        Case{"bodyWithoutType", HttpError::none, 200, "", "{}", true, false},
        Case{"notJson", HttpError::none, 200, "application/json", "{\"a\":", true, false},
        Case{"status199", HttpError::none, 199, "application/json", "{}", true, false},
        Case{"status300", HttpError::none, 300, "application/json", "{}", true, false},
        Case{"status500", HttpError::none, 500, "application/json", "{}", true, false},
        Case{"failedTransfer", HttpError::timeout, 0, "", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
