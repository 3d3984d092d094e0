#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The device screen: 375 x 667 points at scale 2 unless a test or the
// desktop front end says otherwise.
class Screen {
public:
    static Screen& main();

    Rect bounds() const { return {{0, 0}, size_}; }
    double scale() const { return scale_; }
    void setSize(Size size) { size_ = size; }
    void setScale(double scale) { scale_ = scale; }
    void reset() { *this = Screen(); }

private:
    Size size_{375, 667};
    double scale_ = 2.0;
};

} // namespace ui
