/*
 * Decides whether an HTTP reply counts as a JSON reply, and parses its body without exceptions.
 * parse() first checks failure, status and the media type through isAcceptableContentType(). It
 * then treats an empty or single-space body as success with no object.
 */
#include "platform/net/JsonReplyParser.h"

#include <array>

namespace net {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

bool JsonReplyParser::isAcceptableContentType(std::string_view contentType) {
    // Example: "Application/JSON ; charset=utf-8" is cut at ';' to "Application/JSON ", trimmed to
    // "Application/JSON", and matches "application/json" ignoring case.
    std::string_view media = contentType.substr(0, contentType.find(';'));
    while (!media.empty() && isBlank(media.front())) media.remove_prefix(1);
    while (!media.empty() && isBlank(media.back())) media.remove_suffix(1);
    static constexpr std::array<std::string_view, 3> accepted{"application/json", "text/json", "text/javascript"};
    for (std::string_view type : accepted) {
        if (equalsIgnoringCase(media, type)) return true;
    }
    return false;
}

JsonReplyParser::Reply JsonReplyParser::parse(const HttpResponse& response) {
    Reply reply;
    const bool noBody = response.body.empty() || response.body == " ";
    const bool typeAccepted = isAcceptableContentType(response.contentType) ||
                              (response.contentType.empty() && response.body.empty());
    if (response.failed() || response.status < 200 || response.status > 299 || !typeAccepted) {
        reply.error = true;
        return reply;
    }
    if (noBody) return reply;
    reply.object = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
    // Invalid JSON sets the error and resets the object to null, because a failed non-throwing
    // parse leaves a discarded value.
    if (reply.object.is_discarded()) {
        reply.error = true;
        reply.object = nullptr;
    }
    return reply;
}

} // namespace net
