#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string_view>

namespace desktop {

// The kit's text layout service on Qt's font metrics, in the font the
// painter canvas draws with, so that views fit their text as it is painted.
class FontMetricsLayout {
public:
    static void install();
    static ui::Size measure(std::string_view text, const ui::Font& font);
};

} // namespace desktop
