/*
 * One process-wide Hold records whether a hold is on, a weak reference to the front view, and the
 * views queued to be shown later. While held, waits() queues an alert or HUD and tells the caller
 * not to show it. release() from the front view ends the hold and shows the queue oldest first.
 * drop() empties the queue but keeps the alerts that must be answered.
 */
#include "platform/ui/OverlayHold.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// The front is weak, so the hold does not keep that view alive; once it expires, no release() call
// matches it.
struct Hold {
    bool held = false;
    std::weak_ptr<View> front;
    std::vector<std::shared_ptr<View>> waiting; // oldest first
};

Hold& state() {
    static Hold h;
    return h;
}

// Walks up from the view itself, so a view counts as inside itself.
bool inside(const View& view, const View& ancestor) {
    for (const View* v = &view; v; v = v->superview())
        if (v == &ancestor) return true;
    return false;
}

void enqueue(const std::shared_ptr<View>& view) {
    auto& waiting = state().waiting;
    // Showing the same view twice queues it only once.
    if (std::find(waiting.begin(), waiting.end(), view) == waiting.end()) waiting.push_back(view);
}

bool mustBeAnswered(const std::shared_ptr<View>& view) {
    auto alert = std::dynamic_pointer_cast<AlertView>(view);
    return alert && alert->mustBeAnswered();
}

} // namespace

void OverlayHold::hold(std::weak_ptr<View> front) {
    auto& s = state();
    s.held = true;
    s.front = std::move(front);
}

bool OverlayHold::isHeld() { return state().held; }

void OverlayHold::release(const View& front) {
    auto& s = state();
    // A release from any other view, or when nothing is held, does nothing.
    if (!s.held || s.front.lock().get() != &front) return;
    s.held = false;
    s.front.reset();
    // The queue is moved to a local and emptied before anything is shown, so anything those calls
    // add lands in a fresh queue rather than the one being walked.
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (const auto& view : waiting) {
        // Only alerts and HUDs are shown; any other queued view is just let go.
        if (auto alert = std::dynamic_pointer_cast<AlertView>(view)) alert->show();
        else if (auto hud = std::dynamic_pointer_cast<ProgressHud>(view)) hud->showWaiting();
    }
}

void OverlayHold::drop() {
    auto& s = state();
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (const auto& view : waiting) {
        // The hold itself stays as it was. Alerts that must be answered keep their order, HUDs get
        // hide(false), and anything else is dropped.
        if (mustBeAnswered(view)) s.waiting.push_back(view);
        else if (auto hud = std::dynamic_pointer_cast<ProgressHud>(view)) hud->hide(false);
    }
}

bool OverlayHold::waits(const std::shared_ptr<AlertView>& alert) {
    if (!state().held) return false;
    enqueue(alert);
    return true;
}

bool OverlayHold::waits(const std::shared_ptr<ProgressHud>& hud) {
    const auto& s = state();
    if (!s.held) return false;
    // A HUD inside the front view shows at once; if the front view is gone, the HUD is queued.
    if (auto front = s.front.lock(); front && inside(*hud, *front)) return false;
    enqueue(hud);
    return true;
}

void OverlayHold::forget(const View& view) {
    std::erase_if(state().waiting, [&](const auto& waiting) { return waiting.get() == &view; });
}

bool OverlayHold::isWaiting(const View& view) {
    const auto& waiting = state().waiting;
    return std::any_of(waiting.begin(), waiting.end(), [&](const auto& w) { return w.get() == &view; });
}

void OverlayHold::resetForTesting() { state() = Hold{}; }

} // namespace ui
