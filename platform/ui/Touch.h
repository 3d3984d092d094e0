#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

// One finger on the screen. The touch keeps the view it began on for its
// whole life, also when that view is removed from its window meanwhile.
class Touch {
public:
    enum class Phase { began, moved, stationary, ended, cancelled };

    Touch(std::shared_ptr<Window> window, std::shared_ptr<View> view, Point windowLocation);

    Phase phase() const { return phase_; }
    int tapCount() const { return 1; }
    const std::shared_ptr<View>& view() const { return view_; }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // The location in `view`'s coordinates; a null view means the window's.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Moves the touch (the window's dispatch only).
    void update(Phase phase, Point windowLocation);
    void setGestureRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> recognizers) {
        recognizers_ = std::move(recognizers);
    }

private:
    Point convert(Point windowLocation, const View* view) const;

    std::weak_ptr<Window> window_;
    std::shared_ptr<View> view_;
    Point location_;
    Point previous_;
    Phase phase_ = Phase::began;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// The event that carries the touches of one delivery.
struct Event {
    TouchSet allTouches;
};

} // namespace ui
