#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

#include <memory>

namespace ui {
class Button;
}

// The looks the investing screens share: their colours, plain labels,
// grey captions from the string tables and the tab buttons over their
// lists.
class QVInvestStyle {
public:
    QVInvestStyle() = delete;

    static constexpr ui::Color rateRed = ui::Color::rgba(237 / 255.0, 27 / 255.0, 35 / 255.0);
    static constexpr ui::Color selectedRed = ui::Color::rgba(216 / 255.0, 58 / 255.0, 48 / 255.0);
    // A main button that cannot be pressed.
    static constexpr ui::Color disabledGrey = ui::Color::white(0.75);
    static constexpr ui::Color captionGrey = ui::Color::white(0.6);
    static constexpr ui::Color bandGrey = ui::Color::white(0.96875);
    static constexpr ui::Color progressGreen = ui::Color::rgba(167 / 255.0, 222 / 255.0, 124 / 255.0);

    static std::shared_ptr<ui::Label> label(double fontSize, ui::Color color = ui::Color::blackColor(),
                                            ui::TextAlignment alignment = ui::TextAlignment::left);
    // A small grey caption with the text of `key`.
    static std::shared_ptr<ui::Label> caption(const char* key);
    // A tab button: grey title, red when selected.
    static std::shared_ptr<ui::Button> tabButton(const char* titleKey, const ui::Rect& frame = {});
};
