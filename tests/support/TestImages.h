/*
 * Makes real image files in memory for tests. A gradient RGBA buffer is encoded either to PNG with
 * libpng's simplified write API or to JPEG through the kit's codec, and the PNG is also offered as
 * a string body.
 */
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/RasterImageCodec.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ui::testing {

// Real image files of a size, made in the test: a gradient, so that the
// encoders have something to compress.
inline std::vector<std::uint8_t> gradientPixels(std::size_t width, std::size_t height) {
    // Four bytes per pixel, row by row; a width or height of 0 gives an empty buffer.
    std::vector<std::uint8_t> rgba(width * height * 4);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(y * width + x) * 4];
            // Red rises from 0 to 255 across the row. A width of 1 divides by 1 rather than by 0;
            // a width of 3 gives 0, 127, 255.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            // Blue is fixed and every pixel is opaque.
            p[2] = 0x80;
            p[3] = 0xFF;
        }
    return rgba;
}

inline std::vector<std::uint8_t> pngFile(std::size_t width, std::size_t height) {
    const auto rgba = gradientPixels(width, height);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A first pass with a null buffer only reports the size needed; the second writes into a
    // buffer of that size. If either pass fails, an empty vector is returned.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    // Trims the buffer to the size actually written.
    bytes.resize(size);
    return bytes;
}

// The same as a reply body.
inline std::string pngBody(std::size_t width, std::size_t height) {
    const auto bytes = pngFile(width, height);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<std::uint8_t> jpegFile(std::size_t width, std::size_t height) {
    // Quality 0.8 on the codec's scale.
    auto image = Image::fromPixels(gradientPixels(width, height), width, height);
    return RasterImageCodec().encodeJpeg(*image, 0.8);
}

} // namespace ui::testing
