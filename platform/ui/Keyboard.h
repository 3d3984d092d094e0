#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Geometry.h"

namespace ui {

class Canvas;

// The on-screen keyboard: it shows while a text input is the first
// responder and posts will-show/did-show and will-hide/did-hide notices
// (object: none) whose user info carries the begin and end frames in
// screen coordinates and the animation's duration in seconds. Moving the
// keyboard from one field to another posts nothing.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "KeyboardDidHideNotification";
    static constexpr const char* frameBeginKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* frameEndKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* animationDurationKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr double height = 216;
    static constexpr double animationDuration = 0.25;

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    // The frame on screen while visible (below the screen otherwise).
    Rect frame() const;

    void show();
    void hide();
    // Paints the keyboard at its frame while it is visible (the paint walk
    // does, over every window): its panel with rows of keys.
    void draw(Canvas& canvas) const;
    void reset() { visible_ = false; }

    // A frame of a notice's user info (zero when missing).
    static Rect frameFrom(const base::Notification& notice, const char* key);

private:
    Rect shownFrame() const;
    Rect hiddenFrame() const;

    bool visible_ = false;
};

} // namespace ui
