/*
 * A custom button with a bold white title and a background image chosen by colour index, stretched
 * from resizable insets. An index that is still unset when the button wakes from its interface
 * file falls back to 0.
 */
#include "shell/views/QVColorDefinedButton.h"

#include "platform/ui/Image.h"

QVColorDefinedButton::QVColorDefinedButton(const ui::Rect& frame) : ui::Button(frame, Type::custom) {
    // The look every such button shares.
    titleLabel()->setFont(ui::Font::boldSystem(17));
    setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    setBackgroundColor(ui::Color::clearColor());
}

void QVColorDefinedButton::awakeFromNib() { sharedInit(); }

void QVColorDefinedButton::sharedInit() {
    // An index set before awakeFromNib is kept; only a missing one becomes 0, which is pink.
    if (!colorIndex_) colorIndex_ = 0;
    setBackgroundImageWithColorIndex(*colorIndex_);
}

void QVColorDefinedButton::setColorIndex(std::optional<std::int64_t> index) {
    colorIndex_ = index;
    // Clearing the index to nullopt leaves the current image as it is.
    if (colorIndex_) setBackgroundImageWithColorIndex(*colorIndex_);
}

void QVColorDefinedButton::setBackgroundImageWithColorIndex(std::int64_t index) {
    const char* name = "Button-blue";
    switch (index) {
    case 0: name = "button_pink"; break;
    case 1: name = "Button-green"; break;
    case 2: name = "Button-red"; break;
    case 3: name = "Button-gray"; break;
    default: break;
    }
    auto image = ui::Image::named(name);
    // An image that cannot be found clears the background.
    setBackgroundImage(image ? image->resizable({0, 25, 0, 25}) : nullptr, ui::controlStateNormal);
}
