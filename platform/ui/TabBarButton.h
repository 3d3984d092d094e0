#pragma once

#include "platform/ui/Button.h"

namespace ui {

// One tab of a tab bar: the item's image centred above its title.
class TabBarButton : public Button {
public:
    TabBarButton() : Button(Type::custom) {}

    void layoutSubviews() override;
};

} // namespace ui
