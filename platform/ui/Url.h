#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// An absolute or relative URL in its parts, as written (nothing decoded).
// Parsing is strict, as the platform's: a text with a blank, a non-ASCII
// byte, a bad percent escape or a malformed authority is no URL. Never
// throws.
struct Url {
    std::string scheme; // lower case; empty for a relative URL
    std::string user;
    std::string host;   // lower case; empty when there is no authority
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;    // raw, without "?"
    std::optional<std::string> fragment; // raw, without "#"
    std::string text;                    // the whole URL as given

    static std::optional<Url> parse(std::string_view text);

    bool isHttpOrHttps() const { return scheme == "http" || scheme == "https"; }
    // The port, or the scheme's own for http (80) and https (443); -1 for
    // none.
    int effectivePort() const;
    // Whether both are of one site: the same scheme, a host, the same host
    // and the same effective port.
    bool sameSite(const Url& other) const;

    // Decodes percent escapes as UTF-8; nullopt when an escape is malformed
    // or the bytes are not valid UTF-8. "+" stays "+".
    static std::optional<std::string> percentDecode(std::string_view text);
    // Escapes every byte of a query value but the unreserved characters
    // (letters, digits, "-", ".", "_", "~"), so that "&", "=", "+", "/" and
    // "?" in the value cannot change the query's shape.
    static std::string encodeQueryValue(std::string_view text);
};

} // namespace ui
