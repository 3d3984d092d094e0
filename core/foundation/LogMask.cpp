#include "core/foundation/LogMask.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of the escape "%XX" at `at`, if there is one.
std::optional<char> escapeAt(std::string_view text, std::size_t at) {
    if (at + 2 >= text.size() || text[at] != '%') return std::nullopt;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<char>(high * 16 + low);
}

// One character of the text with up to two levels of percent-encoding
// undone: "=" (level 0), "%3D" (level 1) or "%253D" (level 2).
struct Decoded {
    char c = 0;
    std::size_t length = 0;
    int level = 0;
};

Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto once = escapeAt(text, at);
    if (!once) return {text[at], 1, 0};
    if (*once == '%') {
        const int high = at + 4 < text.size() ? hexValue(text[at + 3]) : -1;
        const int low = at + 4 < text.size() ? hexValue(text[at + 4]) : -1;
        if (high >= 0 && low >= 0) return {static_cast<char>(high * 16 + low), 5, 2};
    }
    return {*once, 3, 1};
}

// The key word that starts at `at`: its length when it is one of the secret
// families, none otherwise.
std::optional<std::size_t> secretKeyAt(std::string_view text, std::size_t at) {
    if (at > 0 && isWordChar(text[at - 1])) return std::nullopt;
    std::string word;
    std::size_t end = at;
    for (; end < text.size() && isWordChar(text[end]); ++end)
        if (text[end] != '_') word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[end])));
    if (word.empty()) return std::nullopt;
    for (auto stem : LogMask::kContainedStems)
        if (word.find(stem) != std::string::npos) return end - at;
    for (auto stem : LogMask::kEndingStems)
        if (word.ends_with(stem)) return end - at;
    return std::nullopt;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

bool isValueEnd(char c) {
    switch (c) {
    case '&': case ',': case ';': case '}': case ']': case ')': case '#':
    case '"': case '\'': case '\\': case ' ': case '\t': case '\r': case '\n':
        return true;
    default:
        return false;
    }
}

// Blanks, raw or encoded.
std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        const Decoded d = decodeAt(text, i);
        if (d.c != ' ' && d.c != '\t') break;
        i += d.length;
    }
    return i;
}

// A quote at `i`: raw, escaped for JSON inside JSON (\"), or encoded.
// Gives its length.
std::size_t quoteAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') return 2;
    const Decoded d = decodeAt(text, i);
    return isQuote(d.c) ? d.length : 0;
}

// The end of a value that starts at `from` after the quote `quote` (as it
// is written: ", \" or an escape), at the next such quote; backslashes
// escape a plain quote.
std::size_t quotedValueEnd(std::string_view text, std::size_t from, std::string_view quote) {
    if (quote.size() == 1) {
        std::size_t end = from;
        while (end < text.size() && text[end] != quote[0]) end += (text[end] == '\\' && end + 1 < text.size()) ? 2 : 1;
        return std::min(end, text.size());
    }
    const auto end = text.find(quote, from);
    return end == std::string_view::npos ? text.size() : end;
}

// The end of an unquoted value: the first delimiter encoded no deeper than
// the separator before it.
std::size_t plainValueEnd(std::string_view text, std::size_t from, int separatorLevel) {
    std::size_t end = from;
    while (end < text.size()) {
        const Decoded d = decodeAt(text, end);
        if (d.level <= separatorLevel && isValueEnd(d.c)) break;
        end += d.length;
    }
    return end;
}

} // namespace

std::string LogMask::mask(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto keyLength = secretKeyAt(text, i);
        if (!keyLength) {
            out += text[i++];
            continue;
        }
        // key [quote] blanks (= or :) blanks [quote] value
        std::size_t j = i + *keyLength;
        j += quoteAt(text, j);
        j = skipBlanks(text, j);
        const Decoded separator = j < text.size() ? decodeAt(text, j) : Decoded{};
        if (separator.c != '=' && separator.c != ':') {
            out.append(text.substr(i, *keyLength));
            i += *keyLength;
            continue;
        }
        j = skipBlanks(text, j + separator.length);
        std::size_t valueEnd = j;
        if (const std::size_t quote = quoteAt(text, j); quote > 0) {
            const std::string_view mark = text.substr(j, quote);
            j += quote;
            valueEnd = quotedValueEnd(text, j, mark);
        } else {
            valueEnd = plainValueEnd(text, j, separator.level);
        }
        out.append(text.substr(i, j - i));
        if (valueEnd > j) out.append(kMask);
        i = valueEnd;
    }
    return out;
}
