/*
 * Returns text sizes through one process-wide measure function: the installed one when there is
 * one, otherwise a headless estimate from code points and newlines.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
TextMetrics::Measure& installed() {
    static TextMetrics::Measure measure;
    return measure;
}
} // namespace

Size TextMetrics::measure(std::string_view text, const Font& font) {
    const auto& service = installed();
    return service ? service(text, font) : estimate(text, font);
}

void TextMetrics::install(Measure measure) { installed() = std::move(measure); }

Size TextMetrics::estimate(std::string_view text, const Font& font) {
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
