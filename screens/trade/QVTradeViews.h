#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
}

// The pieces the trading screens are laid out with: captions and values in
// the app's greys, the agreement box and the wide red main button.
class QVTradeViews {
public:
    QVTradeViews() = delete;

    static constexpr ui::Color kText = ui::Color::rgba(0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0);
    static constexpr ui::Color kCaption = ui::Color::white(0.6);
    static constexpr ui::Color kRed = ui::Color::rgba(0xED / 255.0, 0x1B / 255.0, 0x23 / 255.0);

    static std::shared_ptr<ui::Label> label(ui::View& parent, const ui::Rect& frame, double fontSize,
                                            ui::Color color = kText, std::string text = {});
    // A caption on the left of a row and its value label on the right;
    // answers the value label.
    static std::shared_ptr<ui::Label> row(ui::View& parent, double y, double width, const std::string& caption);
    // The agreement box (selected: ticked).
    static std::shared_ptr<ui::Button> checkBox(ui::View& parent, const ui::Rect& frame, bool selected);
    // A text button (links, choices).
    static std::shared_ptr<ui::Button> textButton(ui::View& parent, const ui::Rect& frame, const std::string& title,
                                                  ui::Color color = kRed);
    // The agreement line: the caption as wide as its text from where it
    // starts and the agreement's link right after it, as wide as its title,
    // both held to the line's right edge.
    static void placeAgreement(ui::Label& caption, ui::Button& link, double right);
    // Moves the views, keeping their sizes, so that they end at the row's
    // right margin (the right column of a row as wide as the screen).
    static void alignRight(std::initializer_list<ui::View*> views, double rowWidth);
    // The main button: "button_all" when enabled, "button_disable" when not.
    static std::shared_ptr<ui::Button> mainButton(ui::View& parent, const ui::Rect& frame, const std::string& title);

    // An amount in cents as the string tables show money ("fmt_reward_amount").
    static std::string yuan(std::int64_t cents);

    static constexpr double kRowHeight = 36;
    static constexpr double kMargin = 15;
};
