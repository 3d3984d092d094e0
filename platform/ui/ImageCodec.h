#pragma once

#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

// Encoding and decoding of image bytes. The kit ships no image library: the
// default codec reads PNG headers for sizes and answers JPEG encodings with
// an estimate of their length; the desktop front end installs a real one and
// tests install fakes.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    // An image of the bytes, or null when they are not an image.
    virtual ImagePtr decode(const std::vector<std::uint8_t>& bytes) const = 0;
    // The JPEG encoding at a quality from 0.0 to 1.0; empty on failure.
    virtual std::vector<std::uint8_t> encodeJpeg(const Image& image, double quality) const = 0;

    static const ImageCodec& shared();
    // Null restores the default codec.
    static void setShared(std::shared_ptr<const ImageCodec> codec);
};

} // namespace ui
