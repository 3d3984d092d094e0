#pragma once

// The way back, as the desktop's Escape key and a script's "back" step take
// it: on the screen in front, the navigation bar's way back (its back
// button, or the left bar item that a pushed or presented screen shows in
// its place). An alert in front keeps the key.
class BackKey {
public:
    BackKey() = delete;

    // True when there was a way back and it was taken.
    static bool press();
};

