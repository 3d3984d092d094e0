#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// A file of the desktop's key-file format (its MIME associations) read as
// the desktop's own reader reads it. The reader takes "[group]" headers
// (blanks after the bracket only), "key = value" entries (a key may end in
// a locale, "key[zh_CN]") and "#" comments; it refuses the whole file for
// a line that is none of them, a header with text after it, a group or key
// name with a bracket or a control character where none belongs, an entry
// before the first group, or an encoding of the first group other than
// UTF-8. Of a key given twice in a group, the last entry stands.
class KeyFile {
public:
    // The file's groups and entries; nothing when the reader refuses it.
    static std::optional<KeyFile> parse(std::string_view text);

    // The key's value in the group as the file writes it (leading blanks
    // gone); nothing when the group or the key is missing.
    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    // The key's value as a list: the texts that ";" ends ("\;" is a ";"
    // inside a text; "\s", "\t", "\n", "\r" and "\\" are read as the
    // characters they stand for). Nothing when the key is missing, or when
    // its value is not UTF-8 or holds an escape the reader does not know:
    // the reader gives no list then.
    std::optional<std::vector<std::string>> list(std::string_view group, std::string_view key) const;

private:
    using Entries = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Entries, std::less<>> groups_;
};

} // namespace desktop
