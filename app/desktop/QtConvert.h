#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

namespace desktop {

// Conversions between the kit's values and Qt's.
QColor toQColor(const ui::Color& color);
QRectF toQRect(const ui::Rect& rect);
// The system font: the installed CJK face at the size in points.
QFont toQFont(const ui::Font& font);
// The image's pixels (decoded, from its encoded bytes, or its drawing
// played); null when it has none. Device pixel ratio = the image's scale.
QImage toQImage(const std::shared_ptr<const ui::Image>& image);

} // namespace desktop
