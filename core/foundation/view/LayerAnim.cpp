/*
 * Adds a sideways shake animation to a layer under a fixed key.
 */
#include "core/foundation/view/LayerAnim.h"

void LayerAnim::shake(ui::Layer& layer) {
    ui::KeyframeAnimation animation;
    animation.keyPath = "transform.translation.x";
    // Eight positions over 0.1 s, repeated twice, so the shake lasts 0.2 s.
    animation.values = {-16, 0, 16, 0, -16, 0, 16, 0};
    animation.duration = 0.1;
    animation.repeatCount = 2;
    animation.removedOnCompletion = true;
    layer.addAnimation(animation, shakeKey);
}
