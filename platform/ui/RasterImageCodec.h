#pragma once

#include "platform/ui/ImageCodec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// The kit's codec: PNG through libpng and JPEG through libjpeg, decoded to
// RGBA pixels. Bytes that are neither, or a damaged or cut-off image, or
// one larger than maxPixels, decode to null and never crash. Safe to use
// from any thread.
class RasterImageCodec final : public ImageCodec {
public:
    // 4096 x 4096: larger than any picture the app shows, small enough that
    // a tiny file claiming a huge size cannot exhaust memory.
    static constexpr std::uint64_t maxPixels = 4096ull * 4096ull;

    ImagePtr decode(const std::vector<std::uint8_t>& bytes) const override;
    ImagePtr tryDecode(const std::vector<std::uint8_t>& bytes, std::string& error) const override;
    // Images with pixels, with bytes that decode, or drawn in an image
    // context from such images and filled rectangles (a picture scaled down)
    // are encoded, laid on white; anything else gives nothing.
    std::vector<std::uint8_t> encodeJpeg(const Image& image, double quality) const override;
};

} // namespace ui
