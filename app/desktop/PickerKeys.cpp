#include "app/desktop/PickerKeys.h"

#include "platform/ui/Application.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <memory>

namespace desktop {
namespace {

// The last picker in painting order that shows, in the tree.
ui::PickerView* frontPicker(ui::View& view) {
    if (view.isHidden() || view.alpha() <= 0.01) return nullptr;
    const auto& children = view.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* picker = frontPicker(**it)) return picker;
    return dynamic_cast<ui::PickerView*>(&view);
}

} // namespace

bool PickerKeys::wheel(ui::Point screenPoint, double deltaY) {
    auto window = ui::Application::shared().windowForTouch(screenPoint);
    if (!window || deltaY == 0) return false;
    const ui::Point p = window->convertFromScreen(screenPoint);
    for (ui::View* view = window->hitTest(p).get(); view; view = view->superview()) {
        auto* picker = dynamic_cast<ui::PickerView*>(view);
        if (!picker) continue;
        const ui::Rect b = picker->bounds();
        const std::size_t columns = picker->numberOfComponents();
        if (columns == 0 || b.size.width <= 0) return false;
        const double x = picker->convertPointFrom(p, window.get()).x - b.minX();
        const auto column = std::min(columns - 1, static_cast<std::size_t>(std::max(0.0, x) / (b.size.width / double(columns))));
        return picker->turn(deltaY > 0 ? 1 : -1, column);
    }
    return false;
}

bool PickerKeys::step(int rows) {
    const auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* picker = frontPicker(**it)) return picker->turn(rows, 0);
    return false;
}

} // namespace desktop
