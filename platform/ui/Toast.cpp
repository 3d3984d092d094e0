/*
 * Shows one short-lived message box over the key window and schedules its fade and its removal
 * with two delayed calls. A weak process-wide slot tracks the current toast for replacing,
 * querying and hiding it, and the window hooks use that slot to keep the toast on top and to move
 * it when its window closes.
 */
#include "platform/ui/Toast.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>

namespace ui {
namespace {

// Weak, so the slot never keeps a toast alive; each reader locks it first.
std::weak_ptr<Toast>& currentSlot() {
    static std::weak_ptr<Toast> toast;
    return toast;
}

constexpr double padding = 10;
constexpr double edgeDistance = 80;
constexpr double fadeDuration = 0.3;

} // namespace

Toast::Toast(const std::string& text, double duration, ToastPosition position)
    : label_(std::make_shared<Label>()), duration_(duration), position_(position) {
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::white(0, 0.8));
    layer().setCornerRadius(5);
    label_->setText(text);
    label_->setFont(Font::system(15));
    label_->setTextColor(Color::whiteColor());
    label_->setTextAlignment(TextAlignment::center);
    label_->setNumberOfLines(0);
    addSubview(label_);
}

const std::string& Toast::text() const { return label_->text(); }

void Toast::place(const Rect& in) {
    // Capped so the box keeps one padding from each side: in a 320-wide area the text is at most
    // 280 wide and the box 300.
    Size textSize = label_->sizeThatFits({});
    textSize.width = std::min(textSize.width, in.size.width - 4 * padding);
    const Size size{textSize.width + 2 * padding, textSize.height + 2 * padding};
    double centreY = in.midY();
    if (position_ == ToastPosition::top) centreY = in.minY() + edgeDistance + size.height / 2;
    if (position_ == ToastPosition::bottom) centreY = in.maxY() - edgeDistance - size.height / 2;
    setFrame({in.midX() - size.width / 2, centreY - size.height / 2, size.width, size.height});
    label_->setFrame({padding, padding, textSize.width, textSize.height});
}

std::shared_ptr<Toast> Toast::show(const std::string& text, double duration, ToastPosition position) {
    auto window = Application::shared().keyWindow();
    if (!window) return nullptr;
    hideCurrent();
    auto toast = std::make_shared<Toast>(text, duration, position);
    toast->place(window->bounds());
    window->addSubview(toast);
    currentSlot() = toast;
    std::weak_ptr<Toast> weak = toast;
    // It fades out over the last moment of its time.
    const double fade = std::min(fadeDuration, std::max(0.0, duration));
    // For a 2-second toast the fade starts at 1.7 s and lasts 0.3 s; a 0.1-second one fades from
    // the start over 0.1 s; with a negative duration both calls are due at once.
    toast->fade_.start(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(std::max(0.0, duration) - fade)),
                       [weak = std::weak_ptr<Toast>(toast), fade] {
                           if (auto t = weak.lock()) View::animate(fade, [t] { t->setAlpha(0); });
                       });
    toast->removal_.start(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(std::max(0.0, duration))),
                          [weak] {
                              if (auto t = weak.lock()) t->removeFromSuperview();
                          });
    return toast;
}

std::shared_ptr<Toast> Toast::current() {
    auto toast = currentSlot().lock();
    // A toast whose window is hidden is reported as none.
    const Window* window = toast ? toast->window() : nullptr;
    return window && !window->isHidden() ? toast : nullptr;
}

void Toast::windowDidAddSubview(Window& window, const View& subview) {
    auto toast = currentSlot().lock();
    // Raised again whenever another view lands on its window, so views added later stay below it.
    if (toast && toast.get() != &subview && toast->superview() == &window) window.bringSubviewToFront(*toast);
}

void Toast::windowDidHide(const Window& window) {
    auto toast = currentSlot().lock();
    if (!toast || toast->superview() != &window) return;
    // With no key window the last listed window is used; if that is the closing window or a hidden
    // one, the toast is hidden instead of moved.
    auto next = Application::shared().keyWindow();
    if (!next) {
        const auto shown = Application::shared().windows();
        if (!shown.empty()) next = shown.back();
    }
    if (!next || next.get() == &window || next->isHidden()) {
        hideCurrent();
        return;
    }
    toast->place(next->bounds());
    next->addSubview(toast);
}

void Toast::hideCurrent() {
    if (auto toast = currentSlot().lock()) {
        toast->removal_.cancel();
        toast->fade_.cancel();
        toast->removeFromSuperview();
    }
    currentSlot().reset();
}

} // namespace ui
