#pragma once

#include "platform/ui/Label.h"

#include <memory>
#include <string>
#include <string_view>

// Labels made in one call.
class QVLabel : public ui::Label {
public:
    using ui::Label::Label;

    // The text in the system font of `textSize`, in the colour of the hex text.
    static std::shared_ptr<QVLabel> labelWithText(std::string text, double textSize, std::string_view textColor);
};
