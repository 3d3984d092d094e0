/*
 * Builds the labels and buttons the investing screens share, from the colours declared with them:
 * a plain label of a given size, colour and alignment; a grey 12-point caption read from the
 * string tables; and a tab button.
 */
#include "screens/invest/QVInvestStyle.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"

std::shared_ptr<ui::Label> QVInvestStyle::label(double fontSize, ui::Color color, ui::TextAlignment alignment) {
    auto made = std::make_shared<ui::Label>();
    made->setFont(ui::Font::system(fontSize));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    return made;
}

std::shared_ptr<ui::Label> QVInvestStyle::caption(const char* key) {
    auto made = label(12, captionGrey);
    made->setText(base::localized(key));
    return made;
}

std::shared_ptr<ui::Button> QVInvestStyle::tabButton(const char* titleKey, const ui::Rect& frame) {
    auto button = std::make_shared<ui::Button>(frame);
    // The title colours are set per control state, so a selected tab turns red with no code of its
    // own.
    button->setTitle(base::localized(titleKey), ui::controlStateNormal);
    button->setTitleColor(ui::Color::white(0.4), ui::controlStateNormal);
    button->setTitleColor(selectedRed, ui::controlStateSelected);
    button->titleLabel()->setFont(ui::Font::system(15));
    return button;
}
