#pragma once

#include "core/foundation/view/QVColor.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <memory>

// The labels of the account centre's lists and pages: the system font of a
// size, a colour given as 0xRRGGBB.
class QVMoreStyle {
public:
    QVMoreStyle() = delete;

    static std::shared_ptr<ui::Label> label(double size, std::uint32_t color,
                                            ui::TextAlignment alignment = ui::TextAlignment::center) {
        auto label = std::make_shared<ui::Label>();
        label->setFont(ui::Font::system(size));
        label->setTextColor(QVColorFromHex(color));
        label->setTextAlignment(alignment);
        return label;
    }
};
