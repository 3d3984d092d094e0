#include "platform/ui/Layer.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

#include <chrono>

namespace ui {

double Layer::opacity() const { return owner_.alpha(); }
void Layer::setOpacity(double opacity) { owner_.setAlpha(opacity); }

void Layer::addAnimation(const KeyframeAnimation& animation, const std::string& key) {
    const std::uint64_t serial = nextSerial_++;
    animations_[key] = Running{animation, serial};
    if (!animation.removedOnCompletion) return;
    // The layer lives exactly as long as its view, so the view's weak owner
    // tells whether the layer is still there.
    std::weak_ptr<View> weakView = owner_.sharedSelf();
    if (weakView.expired()) return;
    const auto delay = std::chrono::duration_cast<base::Duration>(
        std::chrono::duration<double>(animation.totalDuration()));
    base::RunLoop::main().asyncAfter(delay, [weakView, key, serial] {
        auto view = weakView.lock();
        if (!view) return;
        auto& running = view->layer().animations_;
        auto it = running.find(key);
        if (it != running.end() && it->second.serial == serial) running.erase(it);
    });
}

const KeyframeAnimation* Layer::animationForKey(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : &it->second.animation;
}

void Layer::removeAnimation(const std::string& key) { animations_.erase(key); }

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, running] : animations_) keys.push_back(key);
    return keys;
}

} // namespace ui
