#pragma once

#include <memory>

namespace ui {

class AlertView;
class ProgressHud;
class View;

// Keeps new alerts, action sheets and HUDs from coming in front of a view
// that must stay the front-most thing. While held, one that is shown waits
// instead, in the order it came; a HUD shown inside the front view itself
// is not held. Releasing shows what waits; dropping forgets it, except the
// alerts that must be answered, which wait on.
class OverlayHold {
public:
    OverlayHold() = delete;

    // Holds from now on for `front` (replacing an earlier front).
    static void hold(std::weak_ptr<View> front);
    static bool isHeld();
    // Ends the hold when it is for `front` and shows what waits.
    static void release(const View& front);
    static void drop();

    // For the kit's alerts and HUDs: whether the one being shown must wait
    // (it is then queued), and the one that is no longer to be shown.
    static bool waits(const std::shared_ptr<AlertView>& alert);
    static bool waits(const std::shared_ptr<ProgressHud>& hud);
    static void forget(const View& view);
    static bool isWaiting(const View& view);
    // Forgets everything (tests).
    static void resetForTesting();
};

} // namespace ui
