/*
 * Tests the shared ImageCodec on PNG and JPEG files built by test helpers. Decoding gives RGBA
 * pixels of the expected size and keeps the encoded bytes. Damaged or foreign bytes are rejected
 * with an error that names the format. JPEG encoding works from decoded images, image-context
 * drawings and encoded-only images. zlib supplies the CRC used to forge a consistent PNG header.
 */
#include "platform/ui/ImageCodec.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/RasterImageCodec.h"
#include "tests/support/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>

namespace ui::testing {
namespace {

using ::testing::HasSubstr;

TEST(ImageCodecTest, PngAndJpegDecodeToTheirSizes) {
    struct Case {
        const char* kind;
        std::vector<std::uint8_t> bytes;
        Size size;
    };
    const Case cases[] = {{"png", pngFile(3, 2), {3, 2}}, {"jpeg", jpegFile(17, 9), {17, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(c.bytes.empty());
        auto image = ImageCodec::shared().decode(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
        // Four bytes per pixel, so a 3 by 2 image has 24 bytes.
        EXPECT_EQ(image->pixels().size(), std::size_t(c.size.width * c.size.height * 4));
        EXPECT_EQ(image->data(), c.bytes) << "the encoded bytes stay with the image";
    }
    // PNG is lossless: the corners come back as they were drawn.
    auto png = ImageCodec::shared().decode(pngFile(3, 2));
    const auto& p = png->pixels();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 0x80, 0xFF}));
    // Bytes 20 to 23 are pixel 5, which in a 3-wide image is row 1, column 2, since (1 × 3 + 2) ×
    // 4 = 20. That is the bottom-right corner.
    EXPECT_EQ((std::vector<int>{p[20], p[21], p[22], p[23]}), (std::vector<int>{0xFF, 0xFF, 0x80, 0xFF}));
}

// A real PNG whose header claims another size (with a correct checksum).
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto bytes = pngFile(2, 2);
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers big-endian. After the 8-byte signature, the 4-byte length and the
        // "IHDR" type, the width sits at bytes 16 to 19 and the height at 20 to 23. For 5000 =
        // 0x1388 the bytes are 00 00 13 88.
        bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk type starting at 12 and its data, and is stored right after them at
    // 12 + 17 = 29.
    const uLong crc = crc32(0, bytes.data() + 12, 17); // "IHDR" and its 13 bytes
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

TEST(ImageCodecTest, DamagedOrForeignBytesAreAnErrorThatSaysWhy) {
    const auto png = pngFile(40, 30), jpeg = jpegFile(40, 30);
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        // XOR with a non-zero mask always changes the byte.
        bytes[at] ^= 0x5A;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {"nothing", {}, "neither"},
        {"text", {'<', 'h', 't', 'm', 'l', '>'}, "neither"},
        {"png signature only", cut(png, 8), "PNG"},
        {"png cut in its data", cut(png, png.size() / 2), "PNG"},
        {"png with a damaged byte", flipped(png, png.size() - 20), "PNG"},
        {"png claiming a huge size", pngClaiming(5000, 5000), "PNG"},
        {"jpeg start only", cut(jpeg, 3), "JPEG"},
        {"jpeg cut in its data", cut(jpeg, jpeg.size() * 2 / 3), "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // tryDecode also reports why through error; decode gives only the null result for the same
        // bytes.
        EXPECT_EQ(ImageCodec::shared().tryDecode(c.bytes, error), nullptr);
        EXPECT_THAT(error, HasSubstr(c.why));
        EXPECT_EQ(ImageCodec::shared().decode(c.bytes), nullptr);
    }
}

TEST(ImageCodecTest, JpegEncodingNeedsPixels) {
    auto decoded = ImageCodec::shared().decode(pngFile(24, 16));
    ASSERT_TRUE(decoded);
    const auto best = ImageCodec::shared().encodeJpeg(*decoded, 1.0);
    const auto worst = ImageCodec::shared().encodeJpeg(*decoded, 0.0);
    auto again = ImageCodec::shared().decode(best);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), (Size{24, 16}));
    // Lower quality gives a smaller file for the same image.
    EXPECT_LT(worst.size(), best.size());

    // Bytes that decode are decoded first; a picture scaled or framed in an
    // image context is laid into pixels; a drawing of text has none.
    auto encodedOnly = Image::fromData(pngFile(8, 8), {8, 8});
    EXPECT_FALSE(ImageCodec::shared().encodeJpeg(*encodedOnly, 0.5).empty());

    ImageContext framed({10, 6}, false, 2);
    framed.canvas().setFillColor(Color::redColor());
    framed.canvas().fillRect({0, 0, 10, 6});
    framed.canvas().drawImage(decoded, {5, 0, 5, 6});
    auto laid = ImageCodec::shared().decode(ImageCodec::shared().encodeJpeg(*framed.image(), 1.0));
    ASSERT_TRUE(laid);
    // 10 by 6 points at scale 2 is 20 by 12 pixels.
    EXPECT_EQ(laid->size(), (Size{20, 12})) << "in pixels at the context's scale";
    // Row 6, column 2 lies in the left five points (pixels 0 to 9), where only the red fill is.
    const std::uint8_t* left = &laid->pixels()[(6 * 20 + 2) * 4];
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[1], 60) << "the red fill";
    // Row 11, column 19 is the last pixel of the image. It falls on the bottom-right of the
    // picture drawn into the right half.
    const std::uint8_t* right = &laid->pixels()[(11 * 20 + 19) * 4];
    EXPECT_GT(right[1], 200) << "the picture's bottom right corner: full green";

    ImageContext written({10, 10}, false, 1);
    written.canvas().drawText("a", {0, 0, 10, 10}, Font::system(12), Color::blackColor(), TextAlignment::left);
    // A drawing of text has no pixels to encode, so the result is empty.
    EXPECT_TRUE(ImageCodec::shared().encodeJpeg(*written.image(), 0.5).empty());
}

} // namespace
} // namespace ui::testing
