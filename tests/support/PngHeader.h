#pragma once

#include <cstdint>
#include <string>

// The signature and the header chunk's start of a PNG image of the size:
// enough for a test codec that reads sizes only (the kit's codec wants a
// whole image: tests/support/TestImages.h makes one).
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    return bytes;
}
