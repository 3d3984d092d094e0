#pragma once

#include "platform/base/Clock.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/KeyframeAnimation.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;
struct ViewPresentation;

// The drawing properties of a view that sit below it on the platform:
// corners, border, shadow, rasterisation, a background gradient and the
// key-frame animations added by key. Every view has exactly one.
class Layer {
public:
    explicit Layer(View& owner) : owner_(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    View& view() const { return owner_; }

    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { if (masksToBounds_ == masks) return; masksToBounds_ = masks; changed(); }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { if (cornerRadius_ == radius) return; cornerRadius_ = radius; changed(); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { if (borderWidth_ == width) return; borderWidth_ = width; changed(); }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { if (borderColor_ == color) return; borderColor_ = color; changed(); }

    // The view's alpha.
    double opacity() const;
    void setOpacity(double opacity);

    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& color) { if (shadowColor_ == color) return; shadowColor_ = color; changed(); }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity) { if (shadowOpacity_ == opacity) return; shadowOpacity_ = opacity; changed(); }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { if (shadowRadius_ == radius) return; shadowRadius_ = radius; changed(); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { if (shadowOffset_ == offset) return; shadowOffset_ = offset; changed(); }
    // A rounded rectangle that the shadow follows instead of the contents.
    struct RoundedRect {
        Rect rect;
        double cornerRadius = 0;
        bool operator==(const RoundedRect&) const = default;
    };
    std::optional<RoundedRect> shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<RoundedRect> path) { if (shadowPath_ == path) return; shadowPath_ = path; changed(); }

    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool rasterize) { if (shouldRasterize_ == rasterize) return; shouldRasterize_ = rasterize; changed(); }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double scale) { if (rasterizationScale_ == scale) return; rasterizationScale_ = scale; changed(); }

    // A vertical gradient through the colours, evenly spaced, over the bounds.
    const std::vector<Color>& gradientColors() const { return gradientColors_; }
    void setGradientColors(std::vector<Color> colors) {
        if (colors == gradientColors_) return;
        gradientColors_ = std::move(colors);
        changed();
    }

    // Adds (or replaces) the animation under `key`. One that is removed on
    // completion goes away when its total duration has passed on the main
    // queue's clock.
    void addAnimation(const KeyframeAnimation& animation, const std::string& key);
    const KeyframeAnimation* animationForKey(const std::string& key) const;
    void removeAnimation(const std::string& key);
    void removeAllAnimations() { animations_.clear(); }
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }
    // Whether a key-frame animation is still playing at `now`.
    bool isAnimating(base::MonotonicTime now) const;
    // Puts the values of the animations playing at `now` into `p` (opacity,
    // position.x/y, transform.translation.x/y, transform.scale(.x/.y),
    // transform.rotation(.z)).
    void applyAnimations(ViewPresentation& p, base::MonotonicTime now) const;

private:
    struct Running {
        KeyframeAnimation animation;
        std::uint64_t serial = 0;
        base::MonotonicTime start;
    };

    void changed();

    View& owner_;
    bool masksToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::blackColor();
    Color shadowColor_ = Color::blackColor();
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    Size shadowOffset_{0, -3};
    std::optional<RoundedRect> shadowPath_;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1;
    std::vector<Color> gradientColors_;
    std::map<std::string, Running> animations_;
    std::uint64_t nextSerial_ = 1;
};

} // namespace ui
