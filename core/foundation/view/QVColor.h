#pragma once

#include "platform/ui/Color.h"

#include <cstdint>

// An opaque colour of 0xRRGGBB (the bits above 23 are ignored).
ui::Color QVColorFromHex(std::uint32_t rgb);
// An opaque colour of red, green and blue from 0 to 255; larger values
// give a full component.
ui::Color QVColorFromRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
