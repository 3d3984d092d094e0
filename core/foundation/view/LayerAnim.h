#pragma once

#include "platform/ui/Layer.h"

// Layer animations of the app.
class LayerAnim {
public:
    static constexpr const char* shakeKey = "shake";

    // A sideways shake: "transform.translation.x" through -16, 0, 16, 0,
    // -16, 0, 16, 0 points in 0.1 s, twice, under the key "shake"; removed
    // when it is over.
    static void shake(ui::Layer& layer);
};
