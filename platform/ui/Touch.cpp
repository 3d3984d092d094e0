/*
 * Tracks one finger's window-space location and the location before it, and converts either into a
 * view's coordinates on request.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/Window.h"

namespace ui {

Touch::Touch(std::shared_ptr<Window> window, std::shared_ptr<View> view, Point windowLocation)
    : window_(window), view_(std::move(view)), location_(windowLocation), previous_(windowLocation) {}

Point Touch::convert(Point windowLocation, const View* view) const {
    return view ? view->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::locationInView(const View* view) const { return convert(location_, view); }
Point Touch::previousLocationInView(const View* view) const { return convert(previous_, view); }

void Touch::update(Phase phase, Point windowLocation) {
    // Shifts the current location into the previous one, so the two are equal until the first
    // update.
    previous_ = location_;
    location_ = windowLocation;
    phase_ = phase;
}

} // namespace ui
