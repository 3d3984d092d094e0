#pragma once

#include <string>

// The app's short messages: a toast in the middle of the key window, and a
// text notice on the progress HUD.
class QVToast {
public:
    static constexpr double duration = 1.25;

    // The text for 1.25 s in the middle of the key window.
    static void show(const std::string& text);
    // The message as the detail text of a text-only HUD on the key window
    // (label font the system font of 13 points, no vertical offset), hidden
    // after 2.0 s and then removed.
    void showAlertViewWithMessage(const std::string& message) const;
};
