/*
 * Simulates finger gestures on scroll and table views by building evenly spaced touch paths and
 * handing them to InputDriver. Layout runs before each gesture, so cells exist and hit-testing
 * uses current frames, and again after it, so the results show.
 */
#include "platform/ui/ScrollDriver.h"

#include "platform/ui/InputDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <vector>

namespace ui {
namespace {

void layOut(View& view) {
    // The window's layout runs first so the view's frame is current before its own layout pass.
    if (Window* window = view.window()) window->layoutIfNeeded();
    view.layoutIfNeeded();
}

std::vector<Point> path(Point start, Point translation) {
    // Gives nine points: the start and then eight equal steps. For example, a translation of
    // (0,-100) moves 12.5 points per step.
    constexpr int steps = 8;
    std::vector<Point> points{start};
    for (int i = 1; i <= steps; ++i)
        points.push_back({start.x + translation.x * i / steps, start.y + translation.y * i / steps});
    return points;
}

} // namespace

void ScrollDriver::drag(ScrollView& scrollView, Point translation) {
    layOut(scrollView);
    InputDriver::drag(scrollView, path(scrollView.bounds().center(), translation));
    layOut(scrollView);
}

bool ScrollDriver::tapRow(TableView& tableView, IndexPath indexPath) {
    layOut(tableView);
    auto cell = tableView.cellForRow(indexPath);
    // A row that is out of view has no cell, so nothing is tapped.
    if (!cell) return false;
    const bool landed = InputDriver::tap(*cell);
    layOut(tableView);
    return landed;
}

std::shared_ptr<Button> ScrollDriver::swipeToDelete(TableView& tableView, IndexPath indexPath) {
    layOut(tableView);
    auto cell = tableView.cellForRow(indexPath);
    if (!cell) return nullptr;
    const Rect b = cell->bounds();
    // The finger starts 20 points in from the cell's right edge and moves 120 points left.
    InputDriver::drag(*cell, path({b.maxX() - 20, b.midY()}, {-120, 0}));
    layOut(tableView);
    // Null when the swipe revealed no delete button.
    return cell->deleteButton();
}

} // namespace ui
