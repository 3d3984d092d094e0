#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <cstdint>

// One round tile of the pattern grids: a ring, and a disc while selected or
// in error. Input tiles (type 1) show a small dot, thumbnail tiles (type 0)
// a full disc. The tile takes no touches of its own.
class QVTouchTile : public ui::View {
public:
    static constexpr std::int64_t statusNormal = 0;
    static constexpr std::int64_t statusSelected = 1;
    static constexpr std::int64_t statusError = 2;

    static constexpr std::int64_t typeThumbnail = 0;
    static constexpr std::int64_t typeInput = 1;

    QVTouchTile();

    std::int64_t status() const { return status_; }
    void setStatus(std::int64_t status);
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type);
    // Rotation of the drawing about the tile's centre, in radians.
    double angle() const { return angle_; }
    void setAngle(double angle);

    // Size of the disc relative to the tile.
    double centerRatio() const;
    ui::Color outerCircleColor() const;
    // Clear while normal.
    ui::Color innerCircleColor() const;

    void draw(ui::Canvas& canvas, const ui::Rect& rect) override;

private:
    std::int64_t status_ = statusNormal;
    std::int64_t type_ = typeThumbnail;
    double angle_ = 0;
};
