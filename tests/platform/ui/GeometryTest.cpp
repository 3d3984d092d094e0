/*
 * Checks AffineTransform against exact geometry. A composed transform is undone by its inverse. A
 * rotated rectangle yields its bounding box. Rect::contains includes its lower edges but not its
 * upper ones.
 */
#include "platform/ui/AffineTransform.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ui {
namespace {

TEST(AffineTransform, InvertsWhatItApplies) {
    const auto t = AffineTransform::rotation(std::numbers::pi / 3).scaled(2, 3).translated(5, -7);
    const Point p{11, 13};
    const Point back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
}

TEST(AffineTransform, BoundingBoxOfARotatedRect) {
    // Rotating by π/2 maps (x, y) to (−y, x). The corners (0,0), (20,0), (20,10) and (0,10) go to
    // (0,0), (0,20), (−10,20) and (−10,0), whose box starts at (−10, 0) and is 10 by 20.
    const Rect r = AffineTransform::rotation(std::numbers::pi / 2).apply(Rect{0, 0, 20, 10});
    EXPECT_NEAR(r.origin.x, -10, 1e-9);
    EXPECT_NEAR(r.origin.y, 0, 1e-9);
    EXPECT_NEAR(r.size.width, 10, 1e-9);
    EXPECT_NEAR(r.size.height, 20, 1e-9);
}

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({9.99, 9.99}));
    EXPECT_FALSE(r.contains({10, 5}));
    EXPECT_FALSE(r.contains({5, 10}));
}

} // namespace
} // namespace ui
