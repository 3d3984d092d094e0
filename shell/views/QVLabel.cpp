/*
 * Builds a label in one call: its text, a system font of the given size, and a colour parsed from
 * hex text.
 */
#include "shell/views/QVLabel.h"

#include "core/foundation/view/StringColor.h"

std::shared_ptr<QVLabel> QVLabel::labelWithText(std::string text, double textSize, std::string_view textColor) {
    auto label = std::make_shared<QVLabel>();
    label->setText(std::move(text));
    label->setFont(ui::Font::system(textSize));
    label->setTextColor(StringColor::qv_colorWithHexString(textColor));
    return label;
}
