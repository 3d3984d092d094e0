#pragma once

#include "platform/net/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace net {

// The JSON reply parser shared by every request of the app's transport.
// A reply is accepted when the request did not fail, its status is 200-299
// and its media type (compared without its parameters and without regard to
// case) is "application/json", "text/json" or "text/javascript"; a reply
// without a content type passes only with an empty body. An empty body, or
// one of a single blank, is no error and gives no object; any other body
// must be valid JSON. Parsing never throws.
class JsonReplyParser {
public:
    struct Reply {
        bool error = false;
        nlohmann::json object; // null: no object
    };

    static Reply parse(const HttpResponse& response);
    static bool isAcceptableContentType(std::string_view contentType);
};

} // namespace net
