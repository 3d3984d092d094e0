#include "core/foundation/LogMask.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool equalsIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// The key that starts at `at` as a whole word, if any.
std::optional<std::size_t> secretKeyAt(std::string_view text, std::size_t at) {
    if (at > 0 && isWordChar(text[at - 1])) return std::nullopt;
    for (auto key : LogMask::kSecretKeys) {
        const auto end = at + key.size();
        if (equalsIgnoringCase(text, at, key) && (end == text.size() || !isWordChar(text[end])))
            return key.size();
    }
    return std::nullopt;
}

bool isValueEnd(char c) {
    switch (c) {
    case '&': case ',': case ';': case '}': case ']': case ')': case '#':
    case '"': case '\'': case '\\': case ' ': case '\t': case '\r': case '\n':
        return true;
    default:
        return false;
    }
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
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
        // key [\]["'] blanks (= or :) blanks ["'] value; the backslashes are
        // those of JSON carried inside a JSON text.
        std::size_t j = i + *keyLength;
        if (j + 1 < text.size() && text[j] == '\\' && text[j + 1] == '"') ++j;
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
        j = skipBlanks(text, j);
        if (j >= text.size() || (text[j] != '=' && text[j] != ':')) {
            out.append(text.substr(i, *keyLength));
            i += *keyLength;
            continue;
        }
        j = skipBlanks(text, j + 1);
        if (j + 1 < text.size() && text[j] == '\\' && text[j + 1] == '"') j += 2;
        std::size_t valueEnd = j;
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) {
            const char quote = text[j++];
            valueEnd = j;
            while (valueEnd < text.size() && text[valueEnd] != quote)
                valueEnd += (text[valueEnd] == '\\' && valueEnd + 1 < text.size()) ? 2 : 1;
            valueEnd = std::min(valueEnd, text.size());
        } else {
            while (valueEnd < text.size() && !isValueEnd(text[valueEnd])) ++valueEnd;
        }
        out.append(text.substr(i, j - i));
        if (valueEnd > j) out.append(kMask);
        i = valueEnd;
    }
    return out;
}
