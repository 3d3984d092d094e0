#pragma once

namespace ui {

enum class FontWeight { regular, bold };

// The system font at a size in points.
struct Font {
    double size = 17;
    FontWeight weight = FontWeight::regular;

    static constexpr Font system(double size) { return {size, FontWeight::regular}; }
    static constexpr Font boldSystem(double size) { return {size, FontWeight::bold}; }
    bool operator==(const Font&) const = default;
};

} // namespace ui
