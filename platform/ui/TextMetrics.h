#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string_view>

namespace ui {

// A headless estimate of the size that text takes: wide (CJK) characters
// are one font size wide, others a little over half of it; a line is 1.2
// font sizes high. Enough for layouts that fit views to their text.
class TextMetrics {
public:
    static Size measure(std::string_view text, const Font& font);
};

} // namespace ui
