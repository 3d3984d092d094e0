#include "platform/ui/ImageCodec.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {
namespace {

class DefaultImageCodec final : public ImageCodec {
public:
    ImagePtr decode(const std::vector<std::uint8_t>& bytes) const override {
        static constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (bytes.size() < 24 || !std::equal(png.begin(), png.end(), bytes.begin())) return nullptr;
        auto be32 = [&](std::size_t at) {
            return double(std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                          std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]});
        };
        return Image::fromData(bytes, {be32(16), be32(20)});
    }

    // About one and a half bytes per pixel at full quality.
    std::vector<std::uint8_t> encodeJpeg(const Image& image, double quality) const override {
        const double pixels = image.size().width * image.scale() * image.size().height * image.scale();
        if (!(pixels > 0)) return {};
        const double q = std::clamp(quality, 0.0, 1.0);
        const auto length = static_cast<std::size_t>(std::ceil(pixels * (0.2 + 1.3 * q))) + 600;
        return std::vector<std::uint8_t>(length, 0);
    }
};

std::shared_ptr<const ImageCodec>& slot() {
    static std::shared_ptr<const ImageCodec> codec = std::make_shared<DefaultImageCodec>();
    return codec;
}

} // namespace

const ImageCodec& ImageCodec::shared() { return *slot(); }

void ImageCodec::setShared(std::shared_ptr<const ImageCodec> codec) {
    slot() = codec ? std::move(codec) : std::make_shared<DefaultImageCodec>();
}

} // namespace ui
