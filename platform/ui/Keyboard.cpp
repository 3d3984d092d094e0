#include "platform/ui/Keyboard.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Screen.h"

#include <array>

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
    Compositor::noteScreenChanged();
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
    Compositor::noteScreenChanged();
    base::Dictionary info{{frameBeginKey, rectValue(shownFrame())},
                          {frameEndKey, rectValue(hiddenFrame())},
                          {animationDurationKey, animationDuration}};
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(willHideNotification, nullptr, info);
    center.post(didHideNotification, nullptr, info);
}

void Keyboard::draw(Canvas& canvas) const {
    if (!visible_) return;
    const Rect f = shownFrame();
    canvas.save();
    canvas.setFillColor(Color::rgba(209 / 255.0, 213 / 255.0, 219 / 255.0));
    canvas.fillRect(f);
    // Four rows of keys as a phone's: ten, nine, seven between two wide
    // ones, and the space bar between two wide ones.
    const double gap = 6, rowHeight = (f.size.height - 5 * 10) / 4;
    const double key = (f.size.width - 11 * gap) / 10;
    struct Row {
        int keys;
        double sideWidth; // the wide keys at both ends (none: 0)
    };
    const std::array<Row, 4> rows{{{10, 0}, {9, 0}, {7, key * 1.4}, {1, key * 2.4}}};
    canvas.setFillColor(Color::whiteColor());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = f.minY() + 10 + double(r) * (rowHeight + 10);
        const double sides = rows[r].sideWidth > 0 ? 2 * (rows[r].sideWidth + gap) : 0;
        const double width = r == 3 ? f.size.width - 2 * gap - sides : key;
        const double middle = double(rows[r].keys) * width + double(rows[r].keys - 1) * gap;
        double x = f.minX() + (f.size.width - middle) / 2;
        if (rows[r].sideWidth > 0) {
            canvas.addRoundedRect({f.minX() + gap, y, rows[r].sideWidth, rowHeight}, 5);
            canvas.addRoundedRect({f.maxX() - gap - rows[r].sideWidth, y, rows[r].sideWidth, rowHeight}, 5);
        }
        for (int k = 0; k < rows[r].keys; ++k, x += width + gap) canvas.addRoundedRect({x, y, width, rowHeight}, 5);
        canvas.fillPath();
    }
    canvas.restore();
}

Rect Keyboard::frameFrom(const base::Notification& notice, const char* key) {
    const base::Array& a = base::valueFor(notice.userInfo, key).toArray();
    if (a.size() != 4) return {};
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
}

} // namespace ui
