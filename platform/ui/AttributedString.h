#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// Styled text: runs of UTF-8 text, each with an optional colour and font
// (a missing one takes the showing view's own).
class AttributedString {
public:
    struct Run {
        std::string text;
        std::optional<Color> color;
        std::optional<Font> font;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, std::optional<Color> color = {}, std::optional<Font> font = {}) {
        append(std::move(text), color, font);
    }

    void append(std::string text, std::optional<Color> color = {}, std::optional<Font> font = {}) {
        runs_.push_back({std::move(text), color, font});
    }
    const std::vector<Run>& runs() const { return runs_; }
    std::string string() const {
        std::string all;
        for (const Run& run : runs_) all += run.text;
        return all;
    }
    bool empty() const { return string().empty(); }
    bool operator==(const AttributedString&) const = default;

private:
    std::vector<Run> runs_;
};

} // namespace ui
