#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <memory>

namespace ui {

class Button;
class ScrollView;
class TableView;

// A finger on scroll views, through the window's touches (the view must be
// on a shown window). Each call lays the window out afterwards, so the rows
// that came into view have been made.
class ScrollDriver {
public:
    // Puts a finger down in the middle of the view, moves it by
    // `translation` and lifts it: (0, -100) drags the content up by 100
    // points, (0, 100) pulls it down.
    static void drag(ScrollView& scrollView, Point translation);
    // Drags so that the offset grows by `delta` (before any snap or spring).
    static void scrollBy(ScrollView& scrollView, Point delta) { drag(scrollView, {-delta.x, -delta.y}); }
    // Taps the row's cell when it is in view; false when it is not.
    static bool tapRow(TableView& tableView, IndexPath indexPath);
    // Swipes the row's cell to the left; the delete button that it shows,
    // or null when the row offers none.
    static std::shared_ptr<Button> swipeToDelete(TableView& tableView, IndexPath indexPath);
};

} // namespace ui
