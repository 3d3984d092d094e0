#pragma once

#include "platform/ui/TextLayout.h"

#include <string_view>

namespace desktop {

// The kit's text layout service on Qt's font metrics, in the font the
// painter canvas draws with, so that views lay their text out as it is
// painted.
class FontMetricsLayout final : public ui::TextLayout {
public:
    // Makes this the kit's shared text layout.
    static void install();

    double width(std::string_view text, const ui::Font& font) const override;
    double lineHeight(const ui::Font& font) const override;
    double baseline(const ui::Font& font) const override;
};

} // namespace desktop
