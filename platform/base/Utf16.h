#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Text lengths and cuts counted as the platform's strings count them: in
// UTF-16 code units (a character outside the Basic Multilingual Plane, such
// as most emoji, counts 2). Bytes that are not UTF-8 count as one unit each.
class Utf16 {
public:
    static std::size_t length(std::string_view utf8);
    // The units [from, from + count) of the text, widened so that no
    // surrogate pair is cut; clamped to the text.
    static std::string substring(std::string_view utf8, std::size_t from, std::size_t count);
    // The byte offset where the first `units` units of the text end, moved
    // forward to the end of a character cut in two; the size of the text
    // when it has fewer units.
    static std::size_t byteOffset(std::string_view utf8, std::size_t units);
    // Whether the bytes are well-formed UTF-8.
    static bool isValidUtf8(std::string_view text);
};

} // namespace base
