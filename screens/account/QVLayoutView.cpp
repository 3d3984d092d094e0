/*
 * Runs the screen's layout callback, if one is set, with the view's bounds on each layout pass.
 */
#include "screens/account/QVLayoutView.h"

#include "platform/ui/Screen.h"

QVLayoutView::QVLayoutView() : ui::View(ui::Rect{{0, 0}, ui::Screen::main().bounds().size}) {}

void QVLayoutView::layoutSubviews() {
    if (layout_) layout_(bounds());
}
