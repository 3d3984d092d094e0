/*
 * Reads key-file text line by line into groups_, a map of groups to maps of keys to raw values,
 * and refuses the whole file at the first line the reader would not take. parse checks headers,
 * key names and the first group's encoding with small helpers; value looks a raw value up; list
 * splits that value at ";" and undoes its escapes.
 */
#include "app/desktop/KeyFile.h"

#include "platform/base/Utf16.h"

#include <strings.h>

namespace desktop {

namespace {

// The blanks the reader skips before a line and after "=".
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Bytes below 0x20 and DEL.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// "[name]" with nothing but spaces and tabs after the bracket: the name.
std::optional<std::string_view> groupHeader(std::string_view line) {
    // The name ends at the first "]": "[a]b]" is refused, as "b]" follows it; "[]" gives an empty
    // name, which isGroupName refuses.
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    for (const char c : line.substr(close + 1))
        if (c != ' ' && c != '\t') return std::nullopt;
    return line.substr(1, close - 1);
}

bool isGroupName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (c == '[' || c == ']' || isControl(c)) return false;
    return true;
}

// A locale's characters: letters and digits, "-", "_", "." and "@" (a
// character beyond ASCII is taken as a letter).
bool isLocaleCharacter(char c) {
    // Bytes from 0x80 pass, so UTF-8 locale names are taken.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '@';
}

// A name with no bracket, not ending in a space, and perhaps a locale in
// brackets at its very end.
bool isKeyName(std::string_view key) {
    // "Name" and "Name[zh_CN]" pass; "Name]", "Name[de]x" and "Name[zh CN]" fail; "Name[]" passes
    // with an empty locale.
    const std::size_t bracket = key.find_first_of("[]");
    const std::string_view name = key.substr(0, bracket);
    if (name.empty() || name.back() == ' ') return false;
    if (bracket == std::string_view::npos) return true;
    if (key[bracket] == ']') return false;
    std::size_t at = bracket + 1;
    while (at < key.size() && isLocaleCharacter(key[at])) ++at;
    return at + 1 == key.size() && key[at] == ']';
}

} // namespace

std::optional<KeyFile> KeyFile::parse(std::string_view text) {
    KeyFile file;
    Entries* group = nullptr;
    const Entries* first = nullptr; // the first group, whose encoding the reader checks
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no "\n" is taken whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The reader reads a line as text: a NUL ends it, as does a "\r"
        // before the line's end.
        line = line.substr(0, line.find('\0'));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = skipBlanks(line);
        if (line.empty() || line.front() == '#') continue;
        if (const auto name = groupHeader(line)) {
            if (!isGroupName(*name)) return std::nullopt;
            // A header seen again reopens its group: entries merge and later ones win.
            group = &file.groups_[std::string(*name)];
            if (!first) first = group;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Refused: a line with no "=", one starting with "=", or an entry before any header.
        if (equals == std::string_view::npos || equals == 0 || !group) return std::nullopt;
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && isBlank(key.back())) key.remove_suffix(1);
        if (!isKeyName(key)) return std::nullopt;
        const std::string_view value = skipBlanks(line.substr(equals + 1));
        // Checked in the first group only, case aside: "utf-8" passes, "UTF-8 " (six characters)
        // refuses the file.
        if (group == first && key == "Encoding" && (value.size() != 5 || ::strncasecmp(value.data(), "UTF-8", 5) != 0))
            return std::nullopt;
        (*group)[std::string(key)] = std::string(value);
    }
    return file;
}

std::optional<std::string> KeyFile::value(std::string_view group, std::string_view key) const {
    const auto entries = groups_.find(group);
    if (entries == groups_.end()) return std::nullopt;
    const auto entry = entries->second.find(key);
    if (entry == entries->second.end()) return std::nullopt;
    return entry->second;
}

// "a;b\;c;d" gives a, b;c, d; a text with no ";" after it is kept, while an empty one only when
// ended: "a;;" gives a and an empty text. A "\" at the very end gives nothing.
std::optional<std::vector<std::string>> KeyFile::list(std::string_view group, std::string_view key) const {
    const auto raw = value(group, key);
    if (!raw || !base::Utf16::isValidUtf8(*raw)) return std::nullopt;
    std::vector<std::string> texts;
    std::string text;
    for (std::size_t i = 0; i < raw->size(); ++i) {
        const char c = (*raw)[i];
        if (c == ';') {
            texts.push_back(std::move(text));
            text.clear();
            continue;
        }
        if (c != '\\') {
            text.push_back(c);
            continue;
        }
        if (++i == raw->size()) return std::nullopt;
        switch ((*raw)[i]) {
        case 's': text.push_back(' '); break;
        case 't': text.push_back('\t'); break;
        case 'n': text.push_back('\n'); break;
        case 'r': text.push_back('\r'); break;
        case '\\': text.push_back('\\'); break;
        case ';': text.push_back(';'); break;
        default: return std::nullopt;
        }
    }
    if (!text.empty()) texts.push_back(std::move(text));
    return texts;
}

} // namespace desktop
