/*
 * Finds the window under the pointer and hit-tests it, then walks from the hit view up its
 * superviews. The first scroll view that is enabled, not paging, and whose offset the wheel can
 * change moves by the delta, clamped to its range.
 */
#include "app/desktop/WheelScroll.h"

#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace desktop {

bool WheelScroll::scroll(ui::Point screenPoint, ui::Point delta) {
    auto window = ui::Application::shared().windowForTouch(screenPoint);
    if (!window) return false;
    const auto hit = window->hitTest(window->convertFromScreen(screenPoint));
    for (ui::View* view = hit.get(); view; view = view->superview()) {
        auto* scrollView = dynamic_cast<ui::ScrollView*>(view);
        if (!scrollView || !scrollView->isScrollEnabled() || scrollView->isPagingEnabled()) continue;
        const ui::Point now = scrollView->contentOffset();
        const ui::Point min = scrollView->minimumOffset(), max = scrollView->maximumOffset();
        // Code may have left the offset outside the range: the wheel never
        // moves it further out.
        const ui::Point next{std::clamp(now.x + delta.x, std::min(min.x, now.x), std::max(max.x, now.x)),
                             std::clamp(now.y + delta.y, std::min(min.y, now.y), std::max(max.y, now.y))};
        // Example: with now.y 50 and a range of 0–40, a delta of +10 clamps to 50, so nothing
        // moves and the wheel passes outward; a delta of −10 gives 40.
        if (next == now) continue;
        scrollView->setContentOffset(next);
        return true;
    }
    return false;
}

} // namespace desktop
