#include "app/desktop/KeyFile.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {
namespace {

using namespace std::string_literals;

// What the desktop's own reader makes of a file: nothing when it refuses
// it, else the list of the dialler's key in "Default Applications"
// (nothing when the reader gives none).
struct DesktopReading {
    bool refused = true;
    std::optional<std::vector<std::string>> list;
};

DesktopReading desktopReads(const std::string& text) {
    DesktopReading reading;
    GKeyFile* file = g_key_file_new();
    if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
        reading.refused = false;
        if (gchar** list =
                g_key_file_get_string_list(file, "Default Applications", "x-scheme-handler/tel", nullptr, nullptr)) {
            reading.list.emplace();
            for (gchar** item = list; *item; ++item) reading.list->emplace_back(*item);
            g_strfreev(list);
        }
    }
    g_key_file_free(file);
    return reading;
}

// Every file is read as the desktop's reader reads it: refused whole, or
// with the same list for the key.
TEST(KeyFile, FilesAreReadAsTheDesktopsOwnReaderReadsThem) {
    const std::string entry = "x-scheme-handler/tel=dialler.desktop\n";
    struct Case {
        std::string text;
        bool refused;
    };
    const std::vector<Case> cases{
        {"[Default Applications]\n" + entry, false},
        // A line that is neither group, entry nor comment.
        {"garbage\n[Default Applications]\n" + entry, true},
        {"[Default Applications]\n" + entry + "x-scheme-handler/tel\n", true},
        {"[Default Applications]\n=dialler.desktop\n", true},
        // A group header followed by text; blanks alone may follow.
        {"[Default Applications] x\n" + entry, true},
        {"[Default]Applications]\n" + entry, true},
        {"[Default Applications] \t\n" + entry, false},
        // A bracket or a control character in a group's name, or none.
        {"[Default[Applications]\n" + entry, true},
        {"[Default Applications\x01]\n" + entry, true},
        {"[]\n" + entry, true},
        // An entry before the first group.
        {entry + "[Default Applications]\n", true},
        {"[Default Applications]\rx-scheme-handler/tel=dialler.desktop\n", true},
        // Key names: a locale at the end in brackets, nothing else.
        {"[Default Applications]\nx-scheme-handler/tel[zh_CN]=a.desktop\n" + entry, false},
        {"[Default Applications]\nx-scheme-handler/tel[]=a.desktop\n" + entry, false},
        {"[Default Applications]\nx-scheme-handler/tel[zh CN]=a.desktop\n" + entry, true},
        {"[Default Applications]\nx-scheme-handler/tel [zh]=a.desktop\n" + entry, true},
        {"[Default Applications]\nx-scheme-handler/tel]=a.desktop\n", true},
        {"[Default Applications]\nx-scheme-handler/tel[a]b=a.desktop\n", true},
        {"[Default Applications]\nkey with blanks=v\n" + entry, false},
        // The first group's encoding.
        {"[Default Applications]\nEncoding=latin1\n" + entry, true},
        {"[Default Applications]\nEncoding = utf-8\n" + entry, false},
        {"[Other]\n[Default Applications]\nEncoding=latin1\n" + entry, false},
        {"[Default Applications]\n[Other]\n[Default Applications]\nEncoding=latin1\n", true},
        // Blanks, comments, line ends, a byte-order mark, NULs.
        {"  [Default Applications]\n\t x-scheme-handler/tel \t= \t dialler.desktop \r\n", false},
        {"[Default Applications]\r\n# " + entry + "\n   \n" + entry, false},
        {"\xef\xbb\xbf[Default Applications]\n" + entry, true},
        {"\0garbage\n[Default Applications]\n"s + entry, false},
        {"[Default Applications]\nx-scheme-handler/tel=a\0b\n"s, false},
        // Values: the last entry stands; lists split at ";"; escapes.
        {"[Default Applications]\n" + entry + "x-scheme-handler/tel=\n", false},
        {"[Default Applications]\nx-scheme-handler/tel=a.desktop;;b.desktop; ;\n", false},
        {"[Default Applications]\nx-scheme-handler/tel=\\sa\\;b;c\\\\d\n", false},
        {"[Default Applications]\nx-scheme-handler/tel=a\\x\n", false},
        {"[Default Applications]\nx-scheme-handler/tel=a\\\n", false},
        {"[Default Applications]\nx-scheme-handler/tel=\xff.desktop\n", false},
        {"[Default Applications]\n[Default Applications]\n" + entry, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DesktopReading desktop = desktopReads(c.text);
        ASSERT_EQ(desktop.refused, c.refused) << "the case says what the desktop's reader does";
        const auto file = KeyFile::parse(c.text);
        EXPECT_EQ(!file, c.refused);
        if (file) {
            EXPECT_EQ(file->list("Default Applications", "x-scheme-handler/tel"), desktop.list);
        }
    }
}

} // namespace
} // namespace desktop::testing
