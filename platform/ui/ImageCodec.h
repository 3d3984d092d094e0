#pragma once

#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Encoding and decoding of image bytes. The default codec is the kit's
// RasterImageCodec (PNG and JPEG); tests may install fakes. The shared codec
// may be used from any thread.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    // An image of the bytes, or null when they are not an image.
    virtual ImagePtr decode(const std::vector<std::uint8_t>& bytes) const = 0;
    // The same, saying why when the bytes do not decode.
    virtual ImagePtr tryDecode(const std::vector<std::uint8_t>& bytes, std::string& error) const;
    // The JPEG encoding at a quality from 0.0 to 1.0; empty on failure.
    virtual std::vector<std::uint8_t> encodeJpeg(const Image& image, double quality) const = 0;

    static const ImageCodec& shared();
    // The shared codec, held: for work on another thread.
    static std::shared_ptr<const ImageCodec> current();
    // Null restores the default codec.
    static void setShared(std::shared_ptr<const ImageCodec> codec);
};

} // namespace ui
