#pragma once

namespace ui {

// An sRGB colour with alpha; every component from 0.0 to 1.0.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static constexpr Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    static constexpr Color white(double w, double a = 1.0) { return {w, w, w, a}; }
    static constexpr Color clearColor() { return {0, 0, 0, 0}; }
    static constexpr Color blackColor() { return {0, 0, 0, 1}; }
    static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
    static constexpr Color redColor() { return {1, 0, 0, 1}; }
    static constexpr Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    // The platform's default tint (the blue of system buttons and switches).
    static constexpr Color tintColor() { return {0, 122 / 255.0, 1, 1}; }

    // The pale grey behind a grouped table, between its groups.
    static constexpr Color groupTableViewBackgroundColor() { return {239 / 255.0, 239 / 255.0, 244 / 255.0, 1}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool operator==(const Color&) const = default;
};

} // namespace ui
