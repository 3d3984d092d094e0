#include "platform/ui/Keyboard.h"

#include "platform/ui/Screen.h"

namespace ui {
namespace {

base::Value rectValue(const Rect& r) {
    return base::Array{r.origin.x, r.origin.y, r.size.width, r.size.height};
}

} // namespace

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::shownFrame() const {
    const Rect screen = Screen::main().bounds();
    return {0, screen.size.height - height, screen.size.width, height};
}

Rect Keyboard::hiddenFrame() const {
    const Rect screen = Screen::main().bounds();
    return {0, screen.size.height, screen.size.width, height};
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::show() {
    if (visible_) return;
    visible_ = true;
    base::Dictionary info{{frameBeginKey, rectValue(hiddenFrame())},
                          {frameEndKey, rectValue(shownFrame())},
                          {animationDurationKey, animationDuration}};
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(willShowNotification, nullptr, info);
    center.post(didShowNotification, nullptr, info);
}

void Keyboard::hide() {
    if (!visible_) return;
    visible_ = false;
    base::Dictionary info{{frameBeginKey, rectValue(shownFrame())},
                          {frameEndKey, rectValue(hiddenFrame())},
                          {animationDurationKey, animationDuration}};
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(willHideNotification, nullptr, info);
    center.post(didHideNotification, nullptr, info);
}

Rect Keyboard::frameFrom(const base::Notification& notice, const char* key) {
    const base::Array& a = base::valueFor(notice.userInfo, key).toArray();
    if (a.size() != 4) return {};
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
}

} // namespace ui
