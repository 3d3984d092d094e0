#pragma once

namespace ui {

// How an animation moves from its start to its end value over its time.
// The spring overshoots by how little it is damped (a damping ratio of 1
// settles without overshoot); its initial velocity is in whole distances
// per second.
struct AnimationCurve {
    enum class Kind { linear, easeIn, easeOut, easeInOut, spring };

    Kind kind = Kind::easeInOut;
    double damping = 1;
    double velocity = 0;

    static constexpr AnimationCurve linear() { return {Kind::linear}; }
    static constexpr AnimationCurve easeIn() { return {Kind::easeIn}; }
    static constexpr AnimationCurve easeOut() { return {Kind::easeOut}; }
    static constexpr AnimationCurve easeInOut() { return {Kind::easeInOut}; }
    static constexpr AnimationCurve spring(double damping, double velocity) { return {Kind::spring, damping, velocity}; }

    // The share of the way done at `progress` (0 to 1) of the time: 0 at 0,
    // 1 at 1, in between by the curve (a spring may pass 1 on the way).
    double value(double progress) const;

    bool operator==(const AnimationCurve&) const = default;
};

} // namespace ui
