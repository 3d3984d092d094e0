#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

// Where a text may be cut without splitting what a reader sees as one
// character (a Chinese character, an accented letter, an emoji with its
// modifiers): the offsets in UTF-16 units, from 0 to the text's length.
// Bytes that are not UTF-8 stand for one character each.
class CharacterBoundaries {
public:
    static std::vector<std::size_t> of(std::string_view utf8);
};

} // namespace ui
