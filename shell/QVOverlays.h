#pragma once

// What is open above the app's screens: alerts and action sheets, HUDs, the
// share panel, dialogs and picker sheets. closeAll() closes them all at
// once, none of them running its action, so that whatever comes in front
// next (the unlock screen) is the front-most thing and a tap where one of
// their buttons was does nothing.
class QVOverlays {
public:
    QVOverlays() = delete;

    static void closeAll();
};
