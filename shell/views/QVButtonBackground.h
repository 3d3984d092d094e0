#pragma once

#include "platform/ui/Image.h"

// The rounded background images of the main buttons, stretched to the
// button's size: the corners keep their shape, only the middle stretches.
class QVButtonBackground {
public:
    QVButtonBackground() = delete;

    static ui::ImagePtr named(const char* name) {
        const ui::ImagePtr image = ui::Image::named(name);
        return image ? image->resizable({8, 8, 8, 8}) : nullptr;
    }
};
