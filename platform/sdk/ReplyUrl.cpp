#include "platform/sdk/ReplyUrl.h"

#include "platform/ui/Url.h"

#include <charconv>

namespace sdk {

std::string ReplyUrl::text() const {
    std::string url = scheme + "://" + host;
    char separator = '?';
    // Keys come out in sorted order, since values is a std::map, and are written unescaped.
    for (const auto& [key, value] : values) {
        url += separator + key + "=" + ui::Url::encodeQueryValue(value);
        separator = '&';
    }
    return url;
}

std::optional<ReplyUrl> ReplyUrl::parse(const std::string& url) {
    const auto parsed = ui::Url::parse(url);
    if (!parsed || parsed->scheme.empty()) return std::nullopt;
    ReplyUrl reply{parsed->scheme, parsed->host, {}};
    const std::string text = parsed->query.value_or("");
    std::string_view query = text;
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        // Empty pairs, as between the two '&' of a=1&&b=2, are skipped; a pair with no '=' gives
        // an empty value.
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        auto key = ui::Url::percentDecode(pair.substr(0, equals));
        auto value = ui::Url::percentDecode(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
        // One badly escaped key or value rejects the whole URL; a repeated key keeps its last
        // value.
        if (!key || !value) return std::nullopt;
        reply.values[*key] = *value;
    }
    return reply;
}

std::string ReplyUrl::value(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? std::string{} : found->second;
}

int ReplyUrl::number(const std::string& key, int fallback) const {
    const std::string text = value(key);
    int result = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole text must be a number in int range: an empty, partly numeric or overflowing value,
    // such as 12x, gives the fallback.
    return error == std::errc{} && end == text.data() + text.size() ? result : fallback;
}

} // namespace sdk
