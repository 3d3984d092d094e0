#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/RecordingCanvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// An immutable image: a named resource, a decoded download, or the drawing of
// an image context. Its size is in points; pixels are size x scale.
class Image {
public:
    enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

    // The resource image "images/<name>.png" (or "<name>@2x.png", or the name
    // with its own extension); null when there is none, as on the platform.
    static ImagePtr named(const std::string& name);
    // An image of known size that carries its encoded bytes (a decoder's or
    // a loader's result); `source` is where it came from, for readers.
    static ImagePtr fromData(std::vector<std::uint8_t> data, Size size, double scale = 1.0, std::string source = {});
    // A decoded image: `rgba` holds width x height pixels of 4 bytes (red,
    // green, blue, alpha; not premultiplied), rows top to bottom; its size in
    // points is the pixel size over `scale`. `encoded` keeps the bytes it
    // was decoded from.
    static ImagePtr fromPixels(std::vector<std::uint8_t> rgba, std::size_t width, std::size_t height,
                               double scale = 1.0, std::vector<std::uint8_t> encoded = {}, std::string source = {});
    // The image that an image context drew.
    static ImagePtr fromDrawing(Drawing drawing, Size size, double scale, bool opaque);

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isOpaque() const { return opaque_; }
    const std::vector<std::uint8_t>& data() const { return data_; }
    // The decoded pixels (empty unless the image was decoded).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::size_t pixelWidth() const { return pixelWidth_; }
    std::size_t pixelHeight() const { return pixelHeight_; }
    const Drawing& drawing() const { return drawing_; }
    EdgeInsets capInsets() const { return capInsets_; }
    RenderingMode renderingMode() const { return renderingMode_; }

    ImagePtr resizable(EdgeInsets capInsets) const;
    ImagePtr withRenderingMode(RenderingMode mode) const;

private:
    std::string name_;
    std::string source_;
    Size size_;
    double scale_ = 1.0;
    bool opaque_ = false;
    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> pixels_;
    std::size_t pixelWidth_ = 0;
    std::size_t pixelHeight_ = 0;
    Drawing drawing_;
    EdgeInsets capInsets_;
    RenderingMode renderingMode_ = RenderingMode::automatic;
};

} // namespace ui
