/*
 * Finds look faults by comparing the kit's shown views with a painted frame. faults walks every
 * shown view of every window and samples the frame for near-black table rows, and measures
 * single-line labels with the shared layout for cut text; it adds TextOverlap's findings, shown
 * documents that inked finds no dark pixels in, and a visible toast whose area is not mostly dark.
 * Each fault is a line of text.
 */
#include "app/desktop/LookCheck.h"

#include "app/ScriptInput.h"
#include "app/desktop/BrowserEngine.h"
#include "app/desktop/TextOverlap.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

#include <QColor>

#include <functional>
#include <sstream>

namespace desktop {

namespace {

// The share of the rectangle's pixels (sampled every few points) that pass.
double share(const QImage& frame, double pixelRatio, const ui::Rect& rect, const std::function<bool(QColor)>& pass) {
    // Samples every 3 points from 1 point inside each edge: a 10×10 rect at the origin gives x and
    // y of 1, 4 and 7, nine samples; samples off the image are not counted, and no samples give 0.
    int all = 0, passed = 0;
    for (double y = rect.origin.y + 1; y < rect.origin.y + rect.size.height - 1; y += 3) {
        for (double x = rect.origin.x + 1; x < rect.origin.x + rect.size.width - 1; x += 3) {
            const int px = static_cast<int>(x * pixelRatio), py = static_cast<int>(y * pixelRatio);
            if (px < 0 || py < 0 || px >= frame.width() || py >= frame.height()) continue;
            ++all;
            if (pass(frame.pixelColor(px, py))) ++passed;
        }
    }
    return all == 0 ? 0 : static_cast<double>(passed) / all;
}

// Every view shown (not hidden, not transparent, inside the screen), front
// windows last.
void eachShown(const ui::View& view, const std::function<void(const ui::View&)>& visit) {
    // A view not shown hides its whole subtree.
    if (!ui::ShownViews::isShown(view)) return;
    visit(view);
    for (const auto& child : view.subviews()) eachShown(*child, visit);
}

// Depth first: the first label with text, else "".
std::string firstText(const ui::View& view) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty())
        return label->text();
    for (const auto& child : view.subviews())
        if (auto text = firstText(*child); !text.empty()) return text;
    return {};
}

// One decimal: 12.345 gives "12.3".
std::string number(double value) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << value;
    return out.str();
}

} // namespace

// Counts pixels with lightness under 128 in the rect clipped to the image and stops at 16; true
// once there are 16.
bool LookCheck::inked(const QImage& frame, double pixelRatio, const ui::Rect& rect) {
    constexpr int kSomeInk = 16;
    const QRect pixels = QRect(static_cast<int>(rect.minX() * pixelRatio), static_cast<int>(rect.minY() * pixelRatio),
                               static_cast<int>(rect.size.width * pixelRatio),
                               static_cast<int>(rect.size.height * pixelRatio))
                             .intersected(frame.rect());
    int ink = 0;
    for (int y = pixels.top(); y <= pixels.bottom() && ink < kSomeInk; ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (frame.pixelColor(x, y).lightness() < 128 && ++ink >= kSomeInk) break;
    return ink >= kSomeInk;
}

std::vector<std::string> LookCheck::faults(const QImage& frame, double pixelRatio) {
    std::vector<std::string> found;
    const auto& layout = ui::TextLayout::shared();
    for (const auto& window : ui::Application::shared().windows()) {
        eachShown(*window, [&](const ui::View& view) {
            const ui::Rect rect = ScriptInput::onScreen(view);
            // Views with no width on screen are skipped.
            if (rect.size.width <= 0) return;
            // A cell at least 8 points tall whose samples are over 90% near-black (lightness under
            // 24).
            if (dynamic_cast<const ui::TableViewCell*>(&view) && rect.size.height >= 8 &&
                share(frame, pixelRatio, rect, [](QColor c) { return c.lightness() < 24; }) > 0.9) {
                found.push_back("a black row: \"" + firstText(view) + "\"");
            }
            const auto* label = dynamic_cast<const ui::Label*>(&view);
            const ui::View* parent = view.superview();
            // Reported only where the label could fit inside its parent from its own x, with 0.5
            // pt slack: needing 120, having 100, at x 10 in a parent 200 wide reports "needs 120.0
            // pt, has 100.0".
            if (label && parent && label->numberOfLines() == 1 && !label->text().empty()) {
                const double needed = layout.width(label->text(), label->font());
                const double has = view.bounds().size.width;
                const bool room = view.frame().origin.x + needed <= parent->bounds().size.width + 0.5;
                if (needed > has + 0.5 && room)
                    found.push_back("a text cut: \"" + label->text() + "\" needs " + number(needed) + " pt, has " +
                                    number(has));
            }
        });
    }
    // Overlaps come after the per-view faults.
    for (auto& overlap : TextOverlap::found()) found.push_back(std::move(overlap));
    for (const ui::Rect& document : BrowserEngine::shownDocuments())
        if (!inked(frame, pixelRatio, document)) found.push_back("a document that paints nothing");
    // A toast in a window and over half opaque counts as shown; it is a fault when it has no width
    // on screen or fewer than half its samples are darker than lightness 110.
    if (const auto toast = ui::Toast::current(); toast && toast->window() && toast->alpha() > 0.5) {
        const ui::Rect rect = ScriptInput::onScreen(*toast);
        if (rect.size.width <= 0 ||
            share(frame, pixelRatio, rect, [](QColor c) { return c.lightness() < 110; }) < 0.5)
            found.push_back("a toast not painted: \"" + toast->text() + "\"");
    }
    return found;
}

} // namespace desktop
