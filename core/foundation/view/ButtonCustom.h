#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <string_view>

// Text buttons of the app.
class ButtonCustom {
public:
    // A custom button whose normal title is `title` in the system font of
    // `fontSize` and the colour of the hex text.
    static std::shared_ptr<ui::Button> qv_buttonWithTitle(const std::string& title, std::string_view color,
                                                           double fontSize);
    // The pattern screens' text button: "#555555" at 18 points, and while
    // pressed a title styled only with the colour "#44C0FF".
    static std::shared_ptr<ui::Button> qv_createPatternButton(const std::string& title);
};
