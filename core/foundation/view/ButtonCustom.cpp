/*
 * Makes the app's custom text buttons; the pattern button starts from the plain one and adds a
 * highlighted title.
 */
#include "core/foundation/view/ButtonCustom.h"

#include "core/foundation/view/StringColor.h"

std::shared_ptr<ui::Button> ButtonCustom::qv_buttonWithTitle(const std::string& title, std::string_view color,
                                                              double fontSize) {
    auto button = std::make_shared<ui::Button>(ui::Button::Type::custom);
    button->setAttributedTitle(
        ui::AttributedString(title, StringColor::qv_colorWithHexString(color), ui::Font::system(fontSize)),
        ui::controlStateNormal);
    return button;
}

std::shared_ptr<ui::Button> ButtonCustom::qv_createPatternButton(const std::string& title) {
    auto button = qv_buttonWithTitle(title, "#555555", 18);
    // The highlighted title sets only a colour and no font, while the normal title carries the
    // 18-point system font.
    button->setAttributedTitle(ui::AttributedString(title, StringColor::qv_colorWithHexString("#44C0FF")),
                               ui::controlStateHighlighted);
    return button;
}
