/*
 * Tracks a pan in window coordinates: origin_ is the window point that counts as zero translation.
 * It starts at the touch's start and is moved by setTranslation(). The gesture begins once the
 * touch moves hysteresis away from its start and shouldBegin() agrees; after that each move
 * reports changed and lifting reports ended.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace ui {

Point PanGestureRecognizer::translationInView(const View* view) const {
    const Point now = lastInWindow();
    // A null view means window coordinates.
    if (!view) return {now.x - origin_.x, now.y - origin_.y};
    // Both ends are converted into the view, so the translation is in that view's own space.
    const Point a = view->convertPointFrom(origin_, nullptr);
    const Point b = view->convertPointFrom(now, nullptr);
    return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    const Point now = lastInWindow();
    Point inWindow = translation;
    if (view) {
        // Converting the zero point too turns this into a vector conversion, so the view's
        // position cancels out.
        const Point zero = view->convertPointTo({0, 0}, nullptr);
        const Point moved = view->convertPointTo(translation, nullptr);
        inWindow = {moved.x - zero.x, moved.y - zero.y};
    }
    origin_ = {now.x - inWindow.x, now.y - inWindow.y};
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches) {
    remember(touches);
    origin_ = startInWindow();
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches) {
    remember(touches);
    if (state() == State::possible) {
        const Point a = startInWindow(), b = lastInWindow();
        // For example, a start of (0,0) and a current point of (3,4) are 5 apart; below hysteresis
        // nothing changes yet.
        if (std::hypot(b.x - a.x, b.y - a.y) < hysteresis) return;
        if (!shouldBegin()) {
            fail();
            return;
        }
        setState(State::began);
    } else if (state() == State::began || state() == State::changed) {
        setState(State::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches) {
    remember(touches);
    // Lifting before the gesture began fails it instead of ending it.
    if (state() == State::began || state() == State::changed)
        setState(State::ended);
    else
        fail();
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    origin_ = {};
}

} // namespace ui
