#include "app/desktop/FontMetricsLayout.h"

#include "app/desktop/QtConvert.h"
#include "platform/ui/TextMetrics.h"

#include <QFontMetricsF>

#include <cmath>
#include <map>
#include <utility>

namespace desktop {

void FontMetricsLayout::install() { ui::TextMetrics::install(&FontMetricsLayout::measure); }

ui::Size FontMetricsLayout::measure(std::string_view text, const ui::Font& font) {
    // Metrics are made once per font (main thread only).
    static std::map<std::pair<double, int>, QFontMetricsF> metrics;
    const std::pair key{font.size, static_cast<int>(font.weight)};
    auto it = metrics.find(key);
    if (it == metrics.end()) it = metrics.emplace(key, QFontMetricsF(toQFont(font))).first;
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (string.isEmpty()) return {0, std::ceil(it->second.height())};
    const QSizeF size = it->second.size(0, string);
    return {std::ceil(size.width()), std::ceil(size.height())};
}

} // namespace desktop
