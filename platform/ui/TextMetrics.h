#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <string_view>

namespace ui {

// The text layout service: the size that text takes. Headless it is an
// estimate (wide (CJK) characters one font size wide, others a little over
// half of it; a line 1.2 font sizes high), enough for layouts that fit
// views to their text; a renderer installs its own measure so that layouts
// match what it paints.
class TextMetrics {
public:
    using Measure = std::function<Size(std::string_view text, const Font& font)>;

    static Size measure(std::string_view text, const Font& font);
    // Replaces the service (none: the headless estimate again).
    static void install(Measure measure);
    static Size estimate(std::string_view text, const Font& font);
};

} // namespace ui
