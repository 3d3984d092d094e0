#pragma once

namespace ui {
class ViewController;
}

// Whether a screen is the one the person sees: on every level up to the
// window it is the top of its navigation stack or the selected tab, with
// nothing presented over it. An action that leaves the screen for another
// (a page pushed, a flow presented) runs only then, so a second tap, or a
// reply that comes after the person has moved on, opens nothing more.
class QVFrontScreen {
public:
    static bool isInFront(const ui::ViewController& screen);
};
