#pragma once

#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

// A drag that starts at the left edge of its view: the finger must come
// down within `edgeWidth` points of that edge, and the pan then begins as
// any pan does.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double edgeWidth = 20;

    using PanGestureRecognizer::PanGestureRecognizer;

    void touchesBegan(const TouchSet& touches) override;
};

} // namespace ui
