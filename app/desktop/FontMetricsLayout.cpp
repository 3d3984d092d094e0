/*
 * Measures text for the kit with QFontMetricsF built from toQFont, the font the painter canvas
 * draws with, so laid-out widths match painted ones; install sets one instance as the kit's shared
 * layout.
 */
#include "app/desktop/FontMetricsLayout.h"

#include "app/desktop/QtConvert.h"

#include <QFontMetricsF>

#include <map>
#include <memory>
#include <utility>

namespace desktop {
namespace {

// Metrics are made once per font (main thread only).
const QFontMetricsF& metricsFor(const ui::Font& font) {
    // Keyed by size and weight only and never emptied; references stay valid because map nodes
    // never move.
    static std::map<std::pair<double, int>, QFontMetricsF> metrics;
    const std::pair key{font.size, static_cast<int>(font.weight)};
    auto it = metrics.find(key);
    if (it == metrics.end()) it = metrics.emplace(key, QFontMetricsF(toQFont(font))).first;
    return it->second;
}

} // namespace

void FontMetricsLayout::install() { ui::TextLayout::setShared(std::make_shared<FontMetricsLayout>()); }

double FontMetricsLayout::width(std::string_view text, const ui::Font& font) const {
    // Empty text is 0 without building metrics; text is read as UTF-8.
    if (text.empty()) return 0;
    return metricsFor(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double FontMetricsLayout::lineHeight(const ui::Font& font) const { return metricsFor(font).height(); }

double FontMetricsLayout::baseline(const ui::Font& font) const { return metricsFor(font).ascent(); }

} // namespace desktop
