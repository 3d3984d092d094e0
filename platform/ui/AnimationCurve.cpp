#include "platform/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// A cubic Bezier timing curve from (0,0) to (1,1) through the control points
// (x1,y1) and (x2,y2): y at the x of the progress.
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto coordinate = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    auto slope = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    double t = x;
    for (int i = 0; i < 8; ++i) { // Newton steps; the curves used are monotonic in x
        const double dx = coordinate(x1, x2, t) - x;
        if (std::fabs(dx) < 1e-7) break;
        const double d = slope(x1, x2, t);
        if (std::fabs(d) < 1e-6) break;
        t = std::clamp(t - dx / d, 0.0, 1.0);
    }
    double lo = 0, hi = 1; // bisection finishes what Newton left
    for (int i = 0; i < 30 && std::fabs(coordinate(x1, x2, t) - x) >= 1e-7; ++i) {
        if (coordinate(x1, x2, t) < x) lo = t; else hi = t;
        t = (lo + hi) / 2;
    }
    return coordinate(y1, y2, t);
}

// A damped spring released at distance 1 from its rest, over a time scaled
// so that it has settled (to well under 1%) at the end.
double springValue(double damping, double velocity, double progress) {
    const double zeta = std::clamp(damping, 0.05, 1.0);
    const double omega = 7.0 / zeta; // about e^-7 of the distance is left at the end
    const double v0 = -velocity;
    double left; // the share of the distance still to go
    if (zeta >= 1.0) {
        left = (1 + (omega + v0) * progress) * std::exp(-omega * progress);
    } else {
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        left = std::exp(-zeta * omega * progress) *
               (std::cos(wd * progress) + (zeta * omega + v0) / wd * std::sin(wd * progress));
    }
    return 1 - left;
}

} // namespace

double AnimationCurve::value(double progress) const {
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    switch (kind) {
    case Kind::linear: return progress;
    case Kind::easeIn: return bezier(0.42, 0, 1, 1, progress);
    case Kind::easeOut: return bezier(0, 0, 0.58, 1, progress);
    case Kind::easeInOut: return bezier(0.42, 0, 0.58, 1, progress);
    case Kind::spring: return springValue(damping, velocity, progress);
    }
    return progress;
}

} // namespace ui
