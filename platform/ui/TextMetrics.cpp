#include "platform/ui/TextMetrics.h"

#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ui {

Size TextMetrics::measure(std::string_view text, const Font& font) {
    double width = 0, widest = 0;
    int lines = 1;
    for (std::string_view cp : Utf8::codePoints(text)) {
        if (cp == "\n") {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        width += font.size * (cp.size() >= 3 ? 1.0 : 0.56);
    }
    widest = std::max(widest, width);
    return {std::ceil(widest), std::ceil(font.size * 1.2 * lines)};
}

} // namespace ui
