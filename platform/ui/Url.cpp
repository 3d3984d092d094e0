/*
 * Splits URL text into scheme, user, host, port, path, query and fragment without decoding
 * anything, after a check of every character of the text. It also decodes percent escapes and
 * checks that the result is UTF-8. Parsing peels parts off one view in a fixed order: the scheme,
 * then the fragment, then the query, then an authority introduced by "//", and what remains is the
 * path.
 */
#include "platform/ui/Url.h"

#include "platform/base/PercentEncoding.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace ui {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Printable ASCII other than the characters that are never allowed
// unescaped, and well-formed percent escapes.
bool wellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return false;
        if (c == '%') {
            // An escape needs two hex digits after the '%': "%4" at the end or "%G1" rejects the
            // text. The index then skips the two digits.
            if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) return false;
            i += 2;
        }
    }
    return true;
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        // The lead byte gives the count n of continuation bytes and its payload bits; a stray
        // continuation byte or a lead of 0xF8 and up fails.
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        // The last continuation byte sits at i + n, so it must lie inside the string.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty() || !wellFormed(text)) return std::nullopt;
    Url url;
    url.text = std::string(text);
    std::string_view rest = text;

    // scheme ":"
    if (isAlpha(rest.front())) {
        std::size_t i = 1;
        while (i < rest.size() && (isAlpha(rest[i]) || isDigit(rest[i]) || rest[i] == '+' || rest[i] == '-' || rest[i] == '.'))
            ++i;
        if (i < rest.size() && rest[i] == ':') {
            url.scheme = lower(rest.substr(0, i));
            rest.remove_prefix(i + 1);
        }
    }

    // The fragment is cut off before the query, so a '?' after '#' stays in the fragment.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        url.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        // The last '@' ends the user part, so "a@b@host" has the user "a@b".
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            url.user = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        // A bracketed host keeps its brackets and may be followed only by ':' and a port; "[::1]x"
        // fails.
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                port = after.substr(1);
            }
        } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        // A bracket outside a bracketed host, as in "h]x", fails.
        if (host.find_first_of("[]") != std::string_view::npos && !host.starts_with('[')) return std::nullopt;
        if (!port.empty()) {
            int value = 0;
            auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
            if (ec != std::errc{} || end != port.data() + port.size() || value < 0 || value > 65535) return std::nullopt;
            url.port = value;
        }
        url.host = lower(host);
    }
    url.path = std::string(rest);
    return url;
}

int Url::effectivePort() const {
    if (port) return *port;
    // Only http and https have a default.
    return scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
}

bool Url::sameSite(const Url& other) const {
    // Two URLs without a host are never the same site, even when they are equal.
    return !host.empty() && scheme == other.scheme && host == other.host && effectivePort() == other.effectivePort();
}

std::optional<std::string> Url::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Same escape rule as wellFormed, but here a bad escape gives nullopt. Whether the bytes
        // are valid UTF-8 is checked once, on the decoded result.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    if (!validUtf8(out)) return std::nullopt;
    return out;
}

std::string Url::encodeQueryValue(std::string_view text) { return base::percentEncode(text); }

} // namespace ui
