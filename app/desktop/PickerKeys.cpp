#include "app/desktop/PickerKeys.h"

#include "platform/ui/Application.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace desktop {
namespace {

// The wheel's angle for one row: a notch of a common mouse wheel.
constexpr int kPickerWheelNotch = 120;

// The angle gathered towards the next row, for one picker's column; the
// remainder of a turn is kept.
struct PendingWheelTurn {
    std::weak_ptr<ui::View> picker;
    std::size_t column = 0;
    int angle = 0;
};

PendingWheelTurn& pendingWheelTurn() {
    static PendingWheelTurn pending;
    return pending;
}

// Whether turning the column one row that way moves it (it is held to its rows).
bool canTurnPicker(ui::PickerView& picker, std::size_t column, int direction) {
    const auto rows = static_cast<std::int64_t>(picker.numberOfRows(column));
    const std::int64_t row = picker.selectedRow(column);
    return rows > 0 && std::clamp<std::int64_t>(row + direction, 0, rows - 1) != row;
}

} // namespace

bool PickerKeys::wheel(ui::Point screenPoint, int angleDelta) {
    auto window = ui::Application::shared().windowForTouch(screenPoint);
    if (!window || angleDelta == 0) return false;
    const ui::Point p = window->convertFromScreen(screenPoint);
    for (ui::View* view = window->hitTest(p).get(); view; view = view->superview()) {
        auto* picker = dynamic_cast<ui::PickerView*>(view);
        if (!picker) continue;
        const ui::Rect b = picker->bounds();
        const std::size_t columns = picker->numberOfComponents();
        if (columns == 0 || b.size.width <= 0) return false;
        const double x = picker->convertPointFrom(p, window.get()).x - b.minX();
        const auto column = std::min(columns - 1, static_cast<std::size_t>(std::max(0.0, x) / (b.size.width / double(columns))));
        PendingWheelTurn& pending = pendingWheelTurn();
        if (pending.picker.lock().get() != picker || pending.column != column)
            pending = PendingWheelTurn{picker->sharedSelf(), column, 0};
        if (!canTurnPicker(*picker, column, angleDelta > 0 ? 1 : -1)) {
            pending.angle = 0;
            return false;
        }
        if ((pending.angle > 0 && angleDelta < 0) || (pending.angle < 0 && angleDelta > 0)) pending.angle = 0; // turned back
        pending.angle += angleDelta;
        const int rows = pending.angle / kPickerWheelNotch; // towards zero: the remainder keeps its sign
        pending.angle -= rows * kPickerWheelNotch;
        if (rows != 0) picker->turn(rows, column);
        return true;
    }
    return false;
}

bool PickerKeys::step(int rows) {
    const auto windows = ui::Application::shared().windows();
    // The keys go to the front-most window that shows, as a finger would:
    // an alert over a picker keeps them from it.
    const auto front = std::find_if(windows.rbegin(), windows.rend(),
                                    [](const auto& window) { return ui::ShownViews::isShown(*window); });
    if (front == windows.rend()) return false;
    ui::View* picker = ui::ShownViews::frontMost(
        **front, [](ui::View& view) { return dynamic_cast<ui::PickerView*>(&view) != nullptr; });
    return picker && static_cast<ui::PickerView*>(picker)->turn(rows, 0);
}

} // namespace desktop
