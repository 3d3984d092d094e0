/*
 * Keeps a view's key-frame animations in a map by key and turns them into presentation values.
 * addAnimation stamps each entry with a fresh serial and the main run loop's current time.
 * applyAnimations later samples the entries at a given time and writes the results into a
 * ViewPresentation, and isAnimating tells whether any entry is still within its total duration.
 * Adding an animation, or removing one by key, marks the owning view dirty. Opacity is not stored
 * here but forwarded to the owning view's alpha.
 */
#include "platform/ui/Layer.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ui {

double Layer::opacity() const { return owner_.alpha(); }
void Layer::setOpacity(double opacity) { owner_.setAlpha(opacity); }

void Layer::addAnimation(const KeyframeAnimation& animation, const std::string& key) {
    // The serial lets the delayed removal below tell whether the entry under `key` is still this
    // animation. Adding again under the same key gives a new serial, so an older timer finds a
    // mismatch and leaves the newer animation alone.
    const std::uint64_t serial = nextSerial_++;
    animations_[key] = Running{animation, serial, base::RunLoop::main().clock().now()};
    changed();
    if (!animation.removedOnCompletion) return;
    // The layer lives exactly as long as its view, so the view's weak owner
    // tells whether the layer is still there.
    std::weak_ptr<View> weakView = owner_.sharedSelf();
    // A view not held by a shared_ptr gives no weak pointer to check from the timer, so no removal
    // is scheduled; keyframeValue still stops yielding values once the total duration has passed.
    if (weakView.expired()) return;
    const auto delay = std::chrono::duration_cast<base::Duration>(
        std::chrono::duration<double>(animation.totalDuration()));
    base::RunLoop::main().asyncAfter(delay, [weakView, key, serial] {
        auto view = weakView.lock();
        if (!view) return;
        auto& running = view->layer().animations_;
        auto it = running.find(key);
        if (it != running.end() && it->second.serial == serial) {
            running.erase(it);
            view->markDirty();
        }
    });
}

void Layer::changed() { owner_.markDirty(); }

namespace {

double elapsedSeconds(base::MonotonicTime from, base::MonotonicTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// The value of a key-frame animation `elapsed` seconds after it began:
// the values evenly spaced over one cycle, straight lines between them.
std::optional<double> keyframeValue(const KeyframeAnimation& a, double elapsed) {
    // With no value, or before the start, the property is left as it is by applyAnimations.
    if (a.values.empty() || elapsed < 0) return std::nullopt;
    // A non-positive duration is handled here so the division below never sees it. Past the end
    // the animation yields nothing when it is removed on completion, or else holds its last value.
    if (elapsed >= a.totalDuration() || a.duration <= 0) {
        if (a.removedOnCompletion) return std::nullopt;
        return a.values.back();
    }
    if (a.values.size() == 1) return a.values.front();
    // fmod folds the elapsed time into one cycle. Example: values [0, 10, 20], duration 2, elapsed
    // 1.5 gives cycle 0.75, position 1.5, i 1, k 0.5 and value 15. At position exactly 2, the min
    // keeps i at 1 so that i + 1 stays in range.
    const double cycle = std::fmod(elapsed, a.duration) / a.duration;
    const double position = cycle * static_cast<double>(a.values.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(position), a.values.size() - 2);
    const double k = position - static_cast<double>(i);
    return a.values[i] + (a.values[i + 1] - a.values[i]) * k;
}

} // namespace

bool Layer::isAnimating(base::MonotonicTime now) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const auto& entry) {
        const Running& r = entry.second;
        // An entry past its total duration counts as finished even while it stays in the map.
        return elapsedSeconds(r.start, now) < r.animation.totalDuration();
    });
}

void Layer::applyAnimations(ViewPresentation& p, base::MonotonicTime now) const {
    // Keys are visited in std::map order. Scale and rotation are concatenated onto the transform
    // built so far, so their key order decides how they compose, while position and translation
    // keys overwrite their field outright.
    for (const auto& [key, running] : animations_) {
        const auto value = keyframeValue(running.animation, elapsedSeconds(running.start, now));
        if (!value) continue;
        const std::string& path = running.animation.keyPath;
        const double v = *value;
        if (path == "opacity") p.alpha = std::clamp(v, 0.0, 1.0);
        else if (path == "position.x") p.center.x = v;
        else if (path == "position.y") p.center.y = v;
        else if (path == "transform.translation.x") p.transform.tx = v;
        else if (path == "transform.translation.y") p.transform.ty = v;
        else if (path == "transform.scale") p.transform = AffineTransform::scale(v, v).concat(p.transform);
        else if (path == "transform.scale.x") p.transform = AffineTransform::scale(v, 1).concat(p.transform);
        else if (path == "transform.scale.y") p.transform = AffineTransform::scale(1, v).concat(p.transform);
        else if (path == "transform.rotation" || path == "transform.rotation.z")
            p.transform = AffineTransform::rotation(v).concat(p.transform);
    }
}

const KeyframeAnimation* Layer::animationForKey(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : &it->second.animation;
}

void Layer::removeAnimation(const std::string& key) {
    if (animations_.erase(key)) changed();
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, running] : animations_) keys.push_back(key);
    return keys;
}

} // namespace ui
