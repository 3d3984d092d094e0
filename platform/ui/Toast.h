#pragma once

#include "platform/ui/View.h"

#include "platform/base/RunLoop.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Label;

enum class ToastPosition { top, center, bottom };

class Window;

// A short message in a dark box on the key window that goes away by itself
// after its duration on the main queue's clock. One toast at a time: a new
// one replaces the one shown. It takes no touches. For its whole time it
// stays above what its window shows after it (a screen presented over the
// one that showed it), and when its window closes (an alert's, the toast
// shown from the alert's button) it moves to the window that is key then.
class Toast : public View {
public:
    // Null when there is no key window.
    static std::shared_ptr<Toast> show(const std::string& text, double duration,
                                       ToastPosition position = ToastPosition::center);
    // The toast on screen, if any.
    static std::shared_ptr<Toast> current();
    static void hideCurrent();

    // Called by the kit: a view was added to the window; the window has
    // closed (the key window already the one after it).
    static void windowDidAddSubview(Window& window, const View& subview);
    static void windowDidHide(const Window& window);

    Toast(const std::string& text, double duration, ToastPosition position);

    const std::string& text() const;
    double duration() const { return duration_; }
    ToastPosition position() const { return position_; }

private:
    void place(const Rect& in);

    std::shared_ptr<Label> label_;
    double duration_;
    ToastPosition position_;
    base::DelayedCall fade_;
    base::DelayedCall removal_;
};

} // namespace ui
