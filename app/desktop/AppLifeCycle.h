#pragma once

namespace desktop {

// The window's state as the application's life cycle: minimised is the
// background, shown without the focus is inactive, focused is active. The
// application is stepped through the states between, in the platform's
// order (resign active before the background, the foreground before
// active), so the delegate hears each transition once.
class AppLifeCycle {
public:
    AppLifeCycle() = delete;

    static void follow(bool minimized, bool focused);
};

} // namespace desktop
