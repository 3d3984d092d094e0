#pragma once

#include "platform/ui/Button.h"

#include <cstdint>
#include <optional>

// A button of the interface files whose stretchable background is chosen by
// a colour index: 0 pink, 1 green, 2 red, 3 grey, anything else blue.
class QVColorDefinedButton : public ui::Button {
public:
    explicit QVColorDefinedButton(const ui::Rect& frame = {});

    const std::optional<std::int64_t>& colorIndex() const { return colorIndex_; }
    void setColorIndex(std::optional<std::int64_t> index);
    // Called by the interface file once the button is made.
    void awakeFromNib();
    void sharedInit();
    void setBackgroundImageWithColorIndex(std::int64_t index);

private:
    std::optional<std::int64_t> colorIndex_;
};
