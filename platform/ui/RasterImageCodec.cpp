/*
 * Decodes PNG and JPEG bytes into RGBA pixels with libpng's simplified reader and with libjpeg,
 * refusing images by pixel count, and encodes images to JPEG. To encode, it first finds the
 * image's pixels: its own, those its bytes decode to, or a composite of its recorded drawing,
 * recursing for nested images. It lays those pixels on white and compresses them. libjpeg reports
 * failure by longjmp, so each JPEG entry point sets its jump target before any work and destroys
 * its state there. Failures give a null image, an empty byte vector or an error text.
 */
#include "platform/ui/RasterImageCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace ui {
namespace {

struct Pixels {
    std::vector<std::uint8_t> rgba;
    std::size_t width = 0;
    std::size_t height = 0;
};

bool isPng(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool isJpeg(const std::vector<std::uint8_t>& bytes) {
    // A JPEG stream starts with the start-of-image marker FF D8, followed by the FF of the next
    // marker.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool tooLarge(std::uint64_t width, std::uint64_t height) {
    // A zero side is refused too. The product is taken in 64 bits, so sides from either library
    // cannot overflow before the comparison.
    return width == 0 || height == 0 || width * height > RasterImageCodec::maxPixels;
}

// libpng's simplified interface reports errors by its return value.
bool decodePng(const std::vector<std::uint8_t>& bytes, Pixels& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure libpng leaves its reason in image.message, and the image must still be freed.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("a damaged PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (tooLarge(image.width, image.height)) {
        error = "a PNG image too large to show";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Asked for after the RGBA format is set, so the buffer holds width × height × 4 bytes.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("a damaged PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    return true;
}

// libjpeg's errors end in error_exit, which must not return: it jumps back
// to the setjmp of the call that began the work. The functions it jumps
// out of hold nothing that needs destroying.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cutOff;
};

void jpegErrorExit(j_common_ptr info) {
    // Valid because manager is the first member, so info->err points at the whole JpegErrors.
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed; an image that ends early is a damaged one,
// not a grey-filled success.
void jpegMessage(j_common_ptr info, int level) {
    // Level -1 is a warning. Only the early-end warning is kept; all other messages are dropped.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(info->err)->cutOff = true;
}

void readJpeg(jpeg_decompress_struct& info, const std::vector<std::uint8_t>& bytes, Pixels& out, bool& large) {
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked from the header, before any pixel buffer is allocated. Returning without
    // decompressing is fine, because the caller destroys the state.
    if (tooLarge(info.image_width, info.image_height)) {
        large = true;
        return;
    }
    // libjpeg-turbo's extended colour space writes four bytes per pixel, with alpha set opaque.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = info.output_width;
    out.height = info.output_height;
    out.rgba.resize(out.width * out.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + std::size_t{info.output_scanline} * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
}

bool decodeJpeg(const std::vector<std::uint8_t>& bytes, Pixels& out, std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegMessage;
    // Non-zero only when jpegErrorExit jumps back here; the message it formatted becomes the
    // error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("a damaged JPEG image: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    bool large = false;
    readJpeg(info, bytes, out, large);
    jpeg_destroy_decompress(&info);
    // A cut-off image is refused even though its rows were filled.
    if (large) error = "a JPEG image too large to show";
    else if (errors.cutOff) error = "a JPEG image that ends early";
    return !large && !errors.cutOff;
}

void writeJpeg(jpeg_compress_struct& info, const Image& image, int quality, unsigned char** buffer,
               unsigned long* length) {
    jpeg_mem_dest(&info, buffer, length);
    info.image_width = static_cast<JDIMENSION>(image.pixelWidth());
    info.image_height = static_cast<JDIMENSION>(image.pixelHeight());
    // The image's pixels must be packed RGBA rows of pixelWidth × 4 bytes.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::uint8_t* pixels = image.pixels().data();
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(pixels + std::size_t{info.next_scanline} * image.pixelWidth() * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
}

// JPEG has no alpha: the pixels are laid on white first.
std::vector<std::uint8_t> encodePixels(const Image& image, double quality) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegMessage;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        // jpeg_mem_dest allocates the output with malloc, so it is freed on failure here as well
        // as after success.
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // Maps quality 0...1 to libjpeg's 1...100: 0 gives 1, 0.5 gives int(49.5) + 1 = 50, and 1
    // gives 100.
    writeJpeg(info, image, static_cast<int>(std::clamp(quality, 0.0, 1.0) * 99) + 1, &buffer, &length);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> encoded(buffer, buffer + length);
    std::free(buffer);
    return encoded;
}

std::vector<std::uint8_t> onWhite(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 255 * (255 - a)) / 255);
        out[i + 3] = 255;
    }
    return out;
}

// Declared ahead because composite and pixelsOf call each other for nested images.
std::optional<Pixels> pixelsOf(const Image& image, int depth);

// A drawing of whole images and filled rectangles (a picture scaled or
// framed in an image context) laid into pixels: each destination pixel
// takes the source pixel under its centre, laid over what is there.
// Anything else drawn (text, paths, transforms) has no pixels here.
std::optional<Pixels> composite(const Image& image, int depth) {
    Pixels out;
    // Pixel size is points times scale: a 100 × 50 image at scale 2 gives 200 × 100 pixels.
    out.width = static_cast<std::size_t>(std::lround(image.size().width * image.scale()));
    out.height = static_cast<std::size_t>(std::lround(image.size().height * image.scale()));
    if (tooLarge(out.width, out.height)) return std::nullopt;
    out.rgba.assign(out.width * out.height * 4, 0);
    const double scale = image.scale();
    auto at = [&](double v, std::size_t limit) {
        // Turns a point coordinate into a pixel edge, rounded and held to 0 ... limit, so rects
        // wholly outside the image lay nothing.
        return static_cast<std::size_t>(std::clamp(std::lround(v * scale), 0L, static_cast<long>(limit)));
    };
    auto lay = [&](const Rect& r, auto&& colourAt) {
        const std::size_t x0 = at(r.minX(), out.width), x1 = at(r.maxX(), out.width);
        const std::size_t y0 = at(r.minY(), out.height), y1 = at(r.maxY(), out.height);
        for (std::size_t y = y0; y < y1; ++y)
            for (std::size_t x = x0; x < x1; ++x) {
                const std::array<double, 4> src = colourAt((x + 0.5) / scale, (y + 0.5) / scale);
                std::uint8_t* dst = &out.rgba[(y * out.width + x) * 4];
                // Source-over on unpremultiplied colour. Half-transparent red over opaque blue
                // gives below = 0.5, total = 1, and an even mix. Over an empty pixel, below is 0
                // and the source colour stands.
                const double a = src[3], below = dst[3] / 255.0 * (1 - a), total = a + below;
                for (int c = 0; c < 3; ++c) {
                    const double mixed = total > 0 ? (src[c] * a + dst[c] / 255.0 * below) / total : 0;
                    dst[c] = static_cast<std::uint8_t>(std::lround(mixed * 255));
                }
                dst[3] = static_cast<std::uint8_t>(std::lround(total * 255));
            }
    };
    // Starts black. save and restore are ignored, so a fill colour set inside a save lasts past
    // its restore.
    Color fill = Color::blackColor();
    for (const CanvasOp& op : image.drawing()) {
        switch (op.kind) {
        case CanvasOp::Kind::save:
        case CanvasOp::Kind::restore: break;
        case CanvasOp::Kind::fillColor: fill = op.color; break;
        case CanvasOp::Kind::fillRect:
            lay({op.args[0], op.args[1], op.args[2], op.args[3]}, [&](double, double) {
                return std::array<double, 4>{fill.red, fill.green, fill.blue, fill.alpha};
            });
            break;
        case CanvasOp::Kind::image: {
            if (!op.image) break;
            const auto source = pixelsOf(*op.image, depth + 1);
            if (!source) return std::nullopt;
            const Rect r{op.args[0], op.args[1], op.args[2], op.args[3]};
            // Also skips NaN sizes, which fail both comparisons.
            if (!(r.size.width > 0 && r.size.height > 0)) break;
            lay(r, [&](double px, double py) {
                // Takes the nearest source pixel by its fraction across the rect. A 100-wide rect
                // over a 50-wide source maps px = minX + 99.5 to 49, and min keeps the far edge in
                // range.
                const auto sx = std::min(source->width - 1,
                                         static_cast<std::size_t>((px - r.minX()) / r.size.width * source->width));
                const auto sy = std::min(source->height - 1,
                                         static_cast<std::size_t>((py - r.minY()) / r.size.height * source->height));
                const std::uint8_t* p = &source->rgba[(sy * source->width + sx) * 4];
                return std::array<double, 4>{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
            });
            break;
        }
        // Any other operation fails the whole composite rather than leaving a partial picture.
        default: return std::nullopt;
        }
    }
    return out;
}

// The pixels of an image: its own, those its bytes decode to, or those of
// its drawing.
std::optional<Pixels> pixelsOf(const Image& image, int depth) {
    if (!image.pixels().empty()) return Pixels{image.pixels(), image.pixelWidth(), image.pixelHeight()};
    std::string error;
    Pixels decoded;
    // Decode errors are dropped; a failed decode falls through to the drawing.
    if (isPng(image.data()) && decodePng(image.data(), decoded, error)) return decoded;
    if (isJpeg(image.data()) && decodeJpeg(image.data(), decoded, error)) return decoded;
    // Depth caps nested drawings: a drawing reached at depth 8 gives no pixels, and every
    // enclosing composite then fails.
    if (!image.drawing().empty() && depth < 8) return composite(image, depth);
    return std::nullopt;
}

} // namespace

ImagePtr RasterImageCodec::tryDecode(const std::vector<std::uint8_t>& bytes, std::string& error) const {
    Pixels pixels;
    bool decoded = false;
    // The signature alone picks the decoder; drawings are not considered here.
    if (isPng(bytes)) decoded = decodePng(bytes, pixels, error);
    else if (isJpeg(bytes)) decoded = decodeJpeg(bytes, pixels, error);
    else error = "neither a PNG nor a JPEG image";
    if (!decoded) return nullptr;
    // Scale 1 and the original bytes travel with the pixels.
    return Image::fromPixels(std::move(pixels.rgba), pixels.width, pixels.height, 1.0, bytes);
}

ImagePtr RasterImageCodec::decode(const std::vector<std::uint8_t>& bytes) const {
    std::string error;
    return tryDecode(bytes, error);
}

std::vector<std::uint8_t> RasterImageCodec::encodeJpeg(const Image& image, double quality) const {
    const auto pixels = pixelsOf(image, 0);
    // No pixels, or a zero-sized source, give an empty result.
    if (!pixels || pixels->width == 0 || pixels->height == 0) return {};
    const auto opaque = Image::fromPixels(onWhite(pixels->rgba), pixels->width, pixels->height);
    return encodePixels(*opaque, quality);
}

} // namespace ui
