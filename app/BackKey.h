#pragma once

namespace desktop {

// The back button of the phone, on the keyboard's Escape: on the screen in
// front, the navigation bar's way back (its back button, or the left bar
// item that a pushed or presented screen shows in its place). An alert in
// front keeps the key.
class BackKey {
public:
    BackKey() = delete;

    // True when there was a way back and it was taken.
    static bool press();
};

} // namespace desktop
