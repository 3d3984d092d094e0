/*
 * Builds opaque colours from a packed 0xRRGGBB value or from separate 0 to 255 components, scaling
 * each one to 0.0 to 1.0.
 */
#include "core/foundation/view/QVColor.h"

#include <algorithm>

ui::Color QVColorFromHex(std::uint32_t rgb) {
    // 0xFE525C gives red 254/255, green 82/255 and blue 92/255.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

ui::Color QVColorFromRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    auto component = [](std::uint32_t v) { return std::min(v, 255u) / 255.0; };
    return {component(red), component(green), component(blue), 1.0};
}
