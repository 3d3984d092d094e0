/*
 * Builds immutable images. named reads a resource file from the images folder and takes the point
 * size from its PNG header; the other factories wrap given bytes, pixels or a recorded drawing.
 * resizable and withRenderingMode copy the image and change one field, leaving the original as it
 * was.
 */
#include "platform/ui/Image.h"

#include "platform/base/AppFolders.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ui {
namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Reads four bytes most significant first, the order PNG uses for its header numbers.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The pixel size from a PNG's header chunk; zero when the bytes are not a PNG.
Size pngPixelSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature takes the first 8 bytes; width and height sit at offsets 16 and 20 of the IHDR
    // chunk that follows, so 24 bytes are the least needed to read them.
    if (bytes.size() < 24 || !std::equal(signature.begin(), signature.end(), bytes.begin())) return {};
    return {double(bigEndian32(bytes.data() + 16)), double(bigEndian32(bytes.data() + 20))};
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ImagePtr Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::filesystem::path folder = base::Resources::path("images");
    struct Candidate {
        std::string file;
        double scale;
    };
    const Candidate candidates[] = {{name + "@2x.png", 2.0}, {name + ".png", 1.0}, {name, 1.0}};
    for (const Candidate& candidate : candidates) {
        std::error_code ec;
        const auto path = folder / candidate.file;
        // The error code keeps a missing or unreadable path from throwing; such a candidate is
        // skipped.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto image = std::make_shared<Image>();
        image->name_ = name;
        image->source_ = path.string();
        image->data_ = readFile(path);
        const Size pixels = pngPixelSize(image->data_);
        image->scale_ = candidate.scale;
        // A 64x64-pixel @2x file gives a 32x32-point image; a file that is not a PNG gives size
        // zero.
        image->size_ = {pixels.width / candidate.scale, pixels.height / candidate.scale};
        return image;
    }
    return nullptr;
}

ImagePtr Image::fromData(std::vector<std::uint8_t> data, Size size, double scale, std::string source) {
    auto image = std::make_shared<Image>();
    image->data_ = std::move(data);
    image->size_ = size;
    // A scale of zero or below becomes 1.
    image->scale_ = scale > 0 ? scale : 1.0;
    image->source_ = std::move(source);
    return image;
}

ImagePtr Image::fromPixels(std::vector<std::uint8_t> rgba, std::size_t width, std::size_t height, double scale,
                           std::vector<std::uint8_t> encoded, std::string source) {
    if (scale <= 0) scale = 1.0;
    auto image = std::make_shared<Image>();
    image->pixels_ = std::move(rgba);
    image->pixelWidth_ = width;
    image->pixelHeight_ = height;
    image->data_ = std::move(encoded);
    // 200x100 pixels at scale 2 make a 100x50-point image.
    image->size_ = {double(width) / scale, double(height) / scale};
    image->scale_ = scale;
    image->source_ = std::move(source);
    return image;
}

ImagePtr Image::fromDrawing(Drawing drawing, Size size, double scale, bool opaque) {
    auto image = std::make_shared<Image>();
    image->drawing_ = std::move(drawing);
    image->size_ = size;
    image->scale_ = scale > 0 ? scale : 1.0;
    image->opaque_ = opaque;
    return image;
}

ImagePtr Image::resizable(EdgeInsets capInsets) const {
    // Copies every field, bytes and drawing included, then changes only the insets.
    auto copy = std::make_shared<Image>(*this);
    copy->capInsets_ = capInsets;
    return copy;
}

ImagePtr Image::withRenderingMode(RenderingMode mode) const {
    auto copy = std::make_shared<Image>(*this);
    copy->renderingMode_ = mode;
    return copy;
}

} // namespace ui
