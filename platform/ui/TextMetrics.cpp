#include "platform/ui/TextMetrics.h"

#include "platform/ui/TextLayout.h"

namespace ui {

Size TextMetrics::measure(std::string_view text, const Font& font) { return TextLayout::shared().measure(text, font); }

} // namespace ui
