#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Canvas;
class TextField;

// The on-screen keyboard: it shows while a text input is the first
// responder and posts will-show/did-show and will-hide/did-hide notices
// (object: none) whose user info carries the begin and end frames in
// screen coordinates and the animation's duration in seconds. Moving the
// keyboard from one field to another posts nothing.
//
// The keyboard owns its area: no touch there reaches a window under it.
// For a field of numbers (number, phone and decimal pads) it draws a pad
// whose keys type into that field: the digits, the point for a decimal
// field, and delete. Other fields take their typing from the desktop's own
// keyboard, so their keyboard is the panel alone, without keys.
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

    // A key of the pad: its place on the screen and what it types (empty:
    // the delete key).
    struct Key {
        Rect frame;
        std::string text;
    };

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    // The frame on screen while visible (below the screen otherwise).
    Rect frame() const;
    // Whether the keyboard shows at a point of the screen.
    bool covers(Point screenPoint) const;
    // The keys drawn for the field being edited (none for a field that is
    // not one of numbers, or while hidden).
    std::vector<Key> keys() const;

    // Shown for the field being edited (none: the panel alone); a field
    // that takes the keyboard from another keeps it shown.
    void show(const std::shared_ptr<TextField>& field = nullptr);
    void hide();

    // A finger on the screen: touchDown answers whether the keyboard takes
    // the touch (it shows there); a key types when the finger is lifted on
    // the key it was put down on.
    bool touchDown(Point screenPoint);
    void touchUp(Point screenPoint);
    void touchCancel() { pressed_.reset(); }
    // Paints the keyboard at its frame while it is visible (the paint walk
    // does, over every window): its panel with rows of keys.
    void draw(Canvas& canvas) const;
    void reset() {
        visible_ = false;
        field_.reset();
        pressed_.reset();
    }

    // A frame of a notice's user info (zero when missing).
    static Rect frameFrom(const base::Notification& notice, const char* key);

private:
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    std::optional<std::size_t> keyAt(Point screenPoint) const;

    bool visible_ = false;
    std::weak_ptr<TextField> field_;
    std::optional<std::size_t> pressed_; // the key the finger went down on
};

} // namespace ui
