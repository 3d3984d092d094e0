/*
 * Implements the single shared on-screen keyboard, whose frame sits at the bottom of the main
 * screen while visible and just below it while hidden. show and hide flip visibility, mark the
 * screen as changed and post will/did notices carrying both frames as four-number arrays, which
 * frameFrom reads back. keys lays out a pad only for number-like fields. touchDown and touchUp use
 * that pad to turn a press and lift on the same key into an insert or delete on the weakly held
 * field. draw paints the panel and those keys.
 */
#include "platform/ui/Keyboard.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace ui {
namespace {

// Frames travel in notices as x, y, width, height, the same order frameFrom reads them back in.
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
    // Example: on a 480-high screen the shown frame starts at y 264 (480 - 216), and the hidden
    // frame starts at y 480, just off the bottom.
    return {0, screen.size.height - height, screen.size.width, height};
}

Rect Keyboard::hiddenFrame() const {
    const Rect screen = Screen::main().bounds();
    return {0, screen.size.height, screen.size.width, height};
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

// A hidden keyboard covers nothing, so every touch passes to the windows.
bool Keyboard::covers(Point screenPoint) const { return visible_ && shownFrame().contains(screenPoint); }

std::vector<Keyboard::Key> Keyboard::keys() const {
    const auto field = field_.lock();
    // field_ is weak, so a field that has gone leaves no keys.
    if (!visible_ || !field) return {};
    const KeyboardType type = field->keyboardType();
    if (type != KeyboardType::numberPad && type != KeyboardType::phonePad && type != KeyboardType::decimalPad)
        return {};
    // Four rows of three, as a phone's number pad; the last row holds the
    // point (decimal fields only), the nought and delete.
    const char* const texts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                 type == KeyboardType::decimalPad ? "." : nullptr, "0", ""};
    const Rect f = shownFrame();
    const double gap = 6;
    // Four gaps across and five down surround three columns and four rows; a 320 by 216 frame
    // gives keys (320 - 24) / 3 ≈ 98.7 wide and (216 - 30) / 4 = 46.5 high.
    const double width = (f.size.width - 4 * gap) / 3, height = (f.size.height - 5 * gap) / 4;
    std::vector<Key> keys;
    for (int i = 0; i < 12; ++i) {
        // A null entry leaves its cell empty, but the other keys keep their grid places because
        // position comes from i, not from keys.size().
        if (!texts[i]) continue;
        keys.push_back({{f.minX() + gap + (i % 3) * (width + gap), f.minY() + gap + (i / 3) * (height + gap), width,
                         height},
                        texts[i]});
    }
    return keys;
}

// The index refers to keys() as computed now, so it only matches across a press while the field
// and its pad stay the same.
std::optional<std::size_t> Keyboard::keyAt(Point screenPoint) const {
    const auto all = keys();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].frame.contains(screenPoint)) return i;
    return std::nullopt;
}

bool Keyboard::touchDown(Point screenPoint) {
    // Cleared first, so a touch outside the keyboard leaves no stale key behind.
    pressed_.reset();
    if (!covers(screenPoint)) return false;
    pressed_ = keyAt(screenPoint);
    // True even when no key lies under the point, because the panel itself swallows the touch.
    return true;
}

void Keyboard::touchUp(Point screenPoint) {
    const auto pressed = pressed_;
    pressed_.reset();
    // Types only when the finger lifts on the key it went down on; a finger slid off, or a press
    // between keys, types nothing.
    if (!pressed || keyAt(screenPoint) != pressed) return;
    const auto field = field_.lock();
    if (!field || !field->isEditing()) return;
    const std::string text = keys()[*pressed].text;
    if (text.empty())
        field->deleteBackward();
    else
        field->insertText(text);
}

void Keyboard::show(const std::shared_ptr<TextField>& field) {
    // Switching fields repaints, since the pad may differ, but the early return below posts no
    // notice while already visible.
    if (field_.lock() != field) Compositor::noteScreenChanged();
    field_ = field;
    pressed_.reset();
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
    field_.reset();
    pressed_.reset();
    // The field and press are dropped even when already hidden, so a stale field never receives
    // typing.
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
    canvas.save();
    canvas.setFillColor(Color::rgba(209 / 255.0, 213 / 255.0, 219 / 255.0));
    canvas.fillRect(shownFrame());
    const auto all = keys();
    canvas.setFillColor(Color::whiteColor());
    // All key shapes go into one path that is filled once.
    for (const Key& key : all) canvas.addRoundedRect(key.frame, 5);
    canvas.fillPath();
    for (const Key& key : all) {
        const bool erase = key.text.empty();
        // The delete key (empty text) gets a fixed label in a smaller font.
        canvas.drawText(erase ? "删除" : key.text, key.frame, Font::system(erase ? 17 : 24), Color::blackColor(),
                        TextAlignment::center);
    }
    canvas.restore();
}

Rect Keyboard::frameFrom(const base::Notification& notice, const char* key) {
    const base::Array& a = base::valueFor(notice.userInfo, key).toArray();
    // A missing or malformed entry yields a zero rect.
    if (a.size() != 4) return {};
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
}

} // namespace ui
