#include "app/desktop/TextOverlap.h"

#include "platform/ui/Application.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace desktop {

namespace {

// The smallest overlap that counts: a glyph's corner in another's is none.
constexpr double kLeastOverlap = 3;

std::optional<ui::Rect> intersection(const ui::Rect& a, const ui::Rect& b) {
    const double left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    const double top = std::max(a.minY(), b.minY()), bottom = std::min(a.maxY(), b.maxY());
    if (right - left < kLeastOverlap || bottom - top < kLeastOverlap) return std::nullopt;
    return ui::Rect{left, top, right - left, bottom - top};
}

bool covers(const ui::Rect& outer, const ui::Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

// What is painted, in order: texts and opaque fills, each where it shows.
struct Painted {
    std::size_t order;
    ui::Rect place;
    std::string text; // empty: an opaque fill
};

// Where a label's text is drawn: one line as wide as the text, placed by
// the alignment and centred in the height; more lines fill the label.
ui::Rect textPlace(const ui::Label& label, const ui::Rect& bounds) {
    if (label.numberOfLines() != 1) return bounds;
    const double width = std::min(bounds.size.width, ui::TextLayout::shared().width(label.text(), label.font()));
    const double height = std::min(bounds.size.height, label.font().size * 1.25);
    double x = bounds.origin.x;
    if (label.textAlignment() == ui::TextAlignment::center) x += (bounds.size.width - width) / 2;
    if (label.textAlignment() == ui::TextAlignment::right) x += bounds.size.width - width;
    return {x, bounds.origin.y + (bounds.size.height - height) / 2, width, height};
}

// A notice that lies over the screen for a moment, on a box that lets what
// is under it show (a toast, a progress HUD): its texts are meant to.
bool isNotice(const ui::View& view) {
    return dynamic_cast<const ui::Toast*>(&view) || dynamic_cast<const ui::ProgressHud*>(&view);
}

void collect(const ui::View& view, const ui::Rect& clip, double alpha, std::vector<Painted>& painted) {
    if (!ui::ShownViews::isShown(view) || isNotice(view)) return;
    // The part of the view's own space that shows (a scroll view's is where
    // it has scrolled to).
    const ui::Rect bounds{ui::InputDriver::toScreen(view, view.bounds().origin), view.bounds().size};
    const double shownAlpha = alpha * view.alpha();
    const auto fill = view.backgroundColor();
    if (fill && fill->alpha >= 0.999 && shownAlpha >= 0.999)
        if (auto place = intersection(bounds, clip)) painted.push_back({painted.size(), *place, {}});
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty())
        if (auto place = intersection(textPlace(*label, bounds), clip))
            painted.push_back({painted.size(), *place, label->text()});
    const ui::Rect inner = view.clipsToBounds() ? intersection(bounds, clip).value_or(ui::Rect{}) : clip;
    for (const auto& child : view.subviews()) collect(*child, inner, shownAlpha, painted);
}

} // namespace

std::vector<std::string> TextOverlap::found() {
    std::vector<Painted> painted;
    for (const auto& window : ui::Application::shared().windows())
        collect(*window, {ui::InputDriver::toScreen(*window, window->bounds().origin), window->bounds().size}, 1,
                painted);
    std::vector<std::string> faults;
    for (std::size_t upper = 0; upper < painted.size(); ++upper) {
        if (painted[upper].text.empty()) continue;
        for (std::size_t lower = 0; lower < upper; ++lower) {
            if (painted[lower].text.empty()) continue;
            const auto both = intersection(painted[upper].place, painted[lower].place);
            if (!both) continue;
            const bool hidden = std::any_of(painted.begin() + static_cast<std::ptrdiff_t>(lower) + 1,
                                            painted.begin() + static_cast<std::ptrdiff_t>(upper), [&](const Painted& p) {
                                                return p.text.empty() && covers(p.place, *both);
                                            });
            if (!hidden)
                faults.push_back("a text over another: \"" + painted[upper].text + "\" over \"" +
                                 painted[lower].text + "\"");
        }
    }
    return faults;
}

} // namespace desktop
