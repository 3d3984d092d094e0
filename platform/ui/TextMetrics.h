#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string_view>

namespace ui {

// The size that text takes, every line broken at newlines only, as the
// shared text layout measures it.
class TextMetrics {
public:
    static Size measure(std::string_view text, const Font& font);
};

} // namespace ui
