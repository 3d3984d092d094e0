#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/RecordingCanvas.h"

namespace ui {

// An offscreen image context: draw into canvas(), then take the image.
// A scale of 0 means the main screen's scale.
class ImageContext {
public:
    ImageContext(Size size, bool opaque, double scale);

    Canvas& canvas() { return canvas_; }
    ImagePtr image();

private:
    Size size_;
    bool opaque_;
    double scale_;
    RecordingCanvas canvas_;
};

} // namespace ui
